// Any bytes from the telephone line go through the board, the decoder and the DCX writer, or are stored as files. The
// DCX must be well-formed, and the line must come back to rest.
//
// The first byte chooses the way that blocks move, the resolution, whether the last page is cut off, which board
// answers, and whether files come instead of pages. The rest are page data, in which FF FE begins another page, of
// the other resolution. A file is its name up to a line feed, and its bytes.

#include <stdexcept>

#include "tests/driver/kildar_rig/kildar_pc.h"
#include "tests/driver/morven_rig/morven_pc.h"

namespace {

using namespace boards;
using namespace formats;

struct Choices {
    bool inPieces : 1;
    bool fine : 1;
    bool cutOff : 1;
    bool kildar : 1;
    bool files : 1;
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
        if (std::holds_alternative<Hello>(frame))
            line_.Send(Hello{.bitsPerSecond = 14400, .takesFiles = choices_.files});
        if (lastPageSent_) return HangUp();
        const size_t end = data_.find("\xFF\xFE");
        lastPageSent_ = end == std::string_view::npos;
        std::string_view page = data_.substr(0, end);
        if (!lastPageSent_) data_.remove_prefix(end + 2);

        if (choices_.files) {
            const std::string_view name = page.substr(0, page.find('\n'));
            page.remove_prefix(std::min(page.size(), name.size() + 1));
            line_.Send(FileStart{.name = std::string(name), .size = static_cast<uint32_t>(page.size())});
        } else {
            line_.Send(PageStart{.fine = choices_.fine});
            choices_.fine = !choices_.fine;
        }
        const ByteView bytes = TextBytes(page);
        line_.Send(Data{Bytes(bytes.begin(), bytes.end())});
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

template <typename Rig>
void Receive(Rig& pc, Exchange& exchange, Choices choices, ByteView data) {
    Require(pc.Install("") == 0, "the driver does not install");
    const Caller caller(exchange, choices, AsText(data));
    Require(pc.RunUntil([&] { return caller.done(); }), "the call does not end");
    pc.RunTicks(18);
    Require(pc.RunUntil([&] { return pc.StatusOfLine(0).stateNumber <= 1; }, std::chrono::minutes(5)),
            "the line does not come back to rest");
    Require(pc.rack.Faults().empty() && pc.dos.files.OpenHandles() == 0, "a protocol fault, or a file left open");
    if (pc.EntryCount(QueueType::Receive) == 0) return;
    const support::ControlFile received = pc.QueueFile(std::to_string(pc.Slots(QueueType::Receive).at(0)) + ".RCV");
    // A file that is cut off fails its reception, and so do pages on Kildar; they are kept as far as they came.
    if (received.header.transferType == TransferType::BinaryFile) return;
    if (!(choices.kildar && choices.cutOff)) Require(received.status() == Status::Ok, "the reception has failed");
    for (const support::Page& page : support::ReadDcx(pc.drive.Read(pc.InQueue("1.DCX")))) {
        Require(!page.empty(), "a page has no rows");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ByteView input(data, size);
    const auto choices = RecordAt<Choices>(input);
    pc::Clock clock;
    Exchange exchange(clock);
    if (choices.kildar) {
        support::KildarPc pc(clock, exchange, {.system = "queuesize=2", .lines = {"modemrate=14400"}});
        if (choices.inPieces) pc.Board().defects.largestGrant = 7;
        Receive(pc, exchange, choices, input.subspan(1));
        return 0;
    }
    support::MorvenSetup setup(1);
    setup.system.deviceSubtype = choices.inPieces ? 5 : 1;
    setup.system.queueSize = 2;
    setup.lines[0].modemRate = 5;
    support::MorvenPc pc(clock, exchange, setup);
    Receive(pc, exchange, choices, input.subspan(1));
    return 0;
}
