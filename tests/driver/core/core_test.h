#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/driver/scripted_rig/scripted_pc.h"

namespace driver {

using namespace std::chrono_literals;
using namespace support;
using dos::FileCall;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

inline Bytes BytesFrom(std::string_view text) { return {text.begin(), text.end()}; }

inline int Code(Status status) { return static_cast<int16_t>(status); }

/// A task that sends a one-line text, which this puts on the drive.
inline ControlFile Memo(FaxPc& pc, std::string_view phoneNumber = "123") {
    pc.drive.Write("MEMO.TXT", "memo\n");
    return ControlFile::Task(phoneNumber, {"C:\\MEMO.TXT"});
}

/// The same, due long after any test has ended.
inline ControlFile LaterMemo(FaxPc& pc, int day = 1, int hour = 0) {
    ControlFile task = Memo(pc);
    task.header.date = FatDate::Of(2001, 6, day);
    task.header.time = FatTime::Of(hour, 0, 0);
    return task;
}

/// The reserved fields of a control file's header, by offset and size.
constexpr std::pair<size_t, size_t> kReservedHeaderFields[] = {{123, 1}, {138, 2},  {142, 4},
                                                               {168, 2}, {175, 37}, {216, 2}};

/// What another program may leave in those fields: each fill gives their bytes one after another.
struct ReservedFill {
    const char* name;
    std::function<uint8_t()> next;
};
inline std::vector<ReservedFill> ReservedFills() {
    return {{"zeros", [] { return 0; }},
            {"0xFF", [] { return 0xFF; }},
            {"random bytes", [random = std::mt19937(19)]() mutable { return static_cast<uint8_t>(random()); }},
            {"random bytes after a 1", [random = std::mt19937(23), first = true]() mutable {
                 return std::exchange(first, false) ? 1 : static_cast<uint8_t>(random());
             }}};
}

inline void FillReserved(ControlHeader& header, const std::function<uint8_t()>& next) {
    const ByteSpan bytes = WritableBytesOf(header);
    for (const auto& [offset, size] : kReservedHeaderFields) std::generate_n(&bytes[offset], size, next);
}

inline std::string NumberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\r\n";
    return text;
}

/// A fax page as a back end delivers it, in pieces that split its scanlines.
inline std::deque<Script::Arrival> FaxArrivals(const std::vector<Page>& pages, bool ends = true) {
    std::deque<Script::Arrival> arrivals;
    for (const Page& page : pages) {
        arrivals.push_back({Received::Kind::Boundary});
        const Bytes pcx = MakePcx(page);
        for (size_t at = sizeof(PcxHeader); at < pcx.size(); at += 97) {
            arrivals.push_back({Received::Kind::PageData, {&pcx[at], pcx.data() + std::min(at + 97, pcx.size())}});
        }
    }
    if (ends) arrivals.push_back({Received::Kind::CallEnded});
    return arrivals;
}

}  // namespace driver
