#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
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
