/*
 * Owns the loaded drivers and opens, runs and unloads them for callers, who hold only plain
 * records. A record's pointer is searched for in the shared list before its driver is opened or
 * run, and kBadHandle is the answer when it is not there. The count of starts is kept apart from
 * the list, and pipes live in a handle table.
 */
#include "platform/kit/driver_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/kit/driver.h"
#include "platform/kit/handles.h"
#include "platform/kit/image_source.h"
#include "platform/kit/input_filter.h"
#include "platform/kit/pipe.h"

namespace kit {
namespace {

int starts = 0;
// Records hold a driver's address, which unique_ptr keeps the same when the vector grows.
std::vector<std::unique_ptr<Driver>> loaded;

std::unique_ptr<Driver> MakeDriver(std::string_view name) {
    if (name == "FROMPIXM") return std::make_unique<ImageSource>();
    if (name == "F_PIXIF") return std::make_unique<InputFilter>();
    // It only has to be loaded: the image library does its work here.
    if (name == "PIXMISIS") return std::make_unique<Driver>();
    throw Error(kUnknownDriver);
}

// Only compares addresses, so a stale pointer in the record is not followed.
Driver* DriverOf(const PIXDRVHANDLESTRUC& record) {
    const auto found =
        std::find_if(loaded.begin(), loaded.end(), [&](auto& one) { return one.get() == record.handle; });
    return found != loaded.end() ? found->get() : nullptr;
}

}  // namespace

int16_t StartKit() {
    ++starts;
    return 0;
}

// Stops at 0, so that a surplus stop does not cancel a later start.
void StopKit() { starts = std::max(starts - 1, 0); }

bool KitIsStarted() { return starts > 0; }

Status LoadDriver(std::string_view name, PIXDRVHANDLESTRUC& record) {
    // An unknown name throws before anything is added, which leaves the list and the record as
    // they were.
    return Attempt([&] { record = loaded.emplace_back(MakeDriver(name))->Record(); });
}

void UnloadDriver(PIXDRVHANDLESTRUC& record) {
    std::erase_if(loaded, [&](const auto& driver) { return driver.get() == record.handle; });
    // An emptied record matches no driver, so unloading it again does nothing.
    record = {};
}

Status OpenDriver(const PIXDRVHANDLESTRUC& record, const char* request, uint32_t word) {
    Driver* driver = DriverOf(record);
    return driver != nullptr ? driver->Open(request, word) : kBadHandle;
}

Status OpenPipe(std::string_view text, PipeHandle& pipe) {
    return Attempt([&] { pipe = NewHandle(Pipe(text)); });
}

void ClosePipe(PipeHandle pipe) { TableOf<Pipe>().Remove(pipe); }

Status RunPipe(const PIXDRVHANDLESTRUC& source) {
    Driver* driver = DriverOf(source);
    return driver != nullptr ? driver->Run() : kBadHandle;
}

void GetErrorText(const PIXDRVHANDLESTRUC* driver, Status status, std::span<char> buffer) {
    const Driver* failed = driver != nullptr ? DriverOf(*driver) : nullptr;
    const char* detail = failed != nullptr ? failed->lastDetail().c_str() : "";
    std::snprintf(buffer.data(), buffer.size(), "%s%s%s", TextOf(CodeOf(status)), *detail != '\0' ? ": " : "", detail);
}

}  // namespace kit
