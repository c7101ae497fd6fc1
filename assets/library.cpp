/*
 * Answers for the library as a whole, with a fixed version number and an instance handle obtained
 * once, during static initialisation.
 */
#include "assets/brimble.h"
#include "platform/windows/tasks.h"

namespace {

constexpr uint16_t kLibraryVersion = 0x0100;

const win::HINSTANCE instance = win::NewInstance();

}  // namespace

uint16_t QASSETLIBRARYVERSION() { return kLibraryVersion; }

uint16_t QASSETLIBRARYINSTANCE() { return instance; }
