#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/kit/messages.h"

/// Stands in for PIXDFLT, the kit's driver manager.
namespace kit {

/// Starts and stops are counted. Drivers load without a start; the image library does not start without one.
[[nodiscard]] int16_t StartKit();
void StopKit();
bool KitIsStarted();

/// Loads FROMPIXM, PIXMISIS or F_PIXIF.
[[nodiscard]] Status LoadDriver(std::string_view name, PIXDRVHANDLESTRUC& record);
void UnloadDriver(PIXDRVHANDLESTRUC& record);

/// An input filter takes a comma and a path as `request`. FROMPIXM takes no request, and an image as `word`.
[[nodiscard]] Status OpenDriver(const PIXDRVHANDLESTRUC& record, const char* request, uint32_t word);

using PipeHandle = uint16_t;

/// `text` names the pipe's drivers, joined by "|". The last one is the packager, PIXFPACK.
[[nodiscard]] Status OpenPipe(std::string_view text, PipeHandle& pipe);
void ClosePipe(PipeHandle pipe);

/// Sends the source's page through the pipe that it is connected to. kFinished means success.
[[nodiscard]] Status RunPipe(const PIXDRVHANDLESTRUC& source);

/// The text of a failure, cut so that its NUL fits. The driver that failed, if given, adds what went wrong.
void GetErrorText(const PIXDRVHANDLESTRUC* driver, Status status, std::span<char> buffer);

}  // namespace kit
