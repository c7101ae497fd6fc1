// Any bytes from the telephone line go through the board, the decoder and the DCX writer. The DCX must be well-formed,
// and the line must come back to rest.
//
// The first byte chooses the way that blocks move, the resolution, and whether the last page is cut off. The rest are
// page data, in which FF FE begins another page, of the other resolution.

#include <stdexcept>

#include "tests/driver/morven_rig/morven_pc.h"

namespace {

using namespace boards;
using namespace formats;

struct Choices {
    bool inPieces : 1;
    bool fine : 1;
    bool cutOff : 1;
};

class Caller final : Station {
public:
    Caller(Exchange& exchange, Choices choices, std::string_view data)
        : line_(exchange, 1, *this), choices_(choices), data_(data) {
        line_.Dial(Exchange::NumberOf(0));
    }

    bool done() const { return done_; }

private:
    void OnFrame(const Frame& frame) override {
        if (std::holds_alternative<Hello>(frame)) line_.Send(Hello{.bitsPerSecond = 14400});
        if (lastPageSent_) return HangUp();
        const size_t end = data_.find("\xFF\xFE");
        lastPageSent_ = end == std::string_view::npos;
        const ByteView page = TextBytes(data_.substr(0, end));
        if (!lastPageSent_) data_.remove_prefix(end + 2);

        line_.Send(PageStart{.fine = choices_.fine});
        choices_.fine = !choices_.fine;
        line_.Send(Data{Bytes(page.begin(), page.end())});
        if (!IsCutOff()) line_.Send(PageEnd{.more = !lastPageSent_});
    }
    void OnSent() override {
        if (IsCutOff()) HangUp();
    }
    void OnRing(int, const std::string&) override {}
    void OnCallOutcome(CallOutcome) override {}
    void OnHangUp() override { done_ = true; }

    bool IsCutOff() const { return lastPageSent_ && choices_.cutOff; }
    void HangUp() {
        line_.HangUp();
        done_ = true;
    }

    TelephoneLine line_;
    Choices choices_;
    std::string_view data_;
    bool lastPageSent_ = false;
    bool done_ = false;
};

void Require(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ByteView input(data, size);
    const auto choices = RecordAt<Choices>(input);
    support::MorvenSetup setup(1);
    setup.system.deviceSubtype = choices.inPieces ? 5 : 1;
    setup.system.queueSize = 2;
    setup.lines[0].modemRate = 5;

    pc::Clock clock;
    Exchange exchange(clock);
    support::MorvenPc pc(clock, exchange, setup);
    Require(pc.Install("") == 0, "the driver does not install");
    const Caller caller(exchange, choices, AsText(input.subspan(1)));
    Require(pc.RunUntil([&] { return caller.done(); }), "the call does not end");
    pc.RunTicks(18);

    Require(pc.StatusOfLine(0).stateNumber <= 1, "the line is not at rest");
    Require(pc.rack.Faults().empty() && pc.dos.files.OpenHandles() == 0, "a protocol fault, or a file left open");
    if (pc.QueueDirectory().empty()) return 0;
    Require(pc.QueueFile("1.RCV").status() == Status::Ok, "the reception has failed");
    for (const support::Page& page : support::ReadDcx(pc.drive.Read(pc.InQueue("1.DCX")))) {
        Require(!page.empty(), "a page has no rows");
    }
    return 0;
}
