// awaitfax: waits until the receive queue holds a fax, and prints the path of the newest one's pages on drive C:.

#include <iostream>

#include "examples/client/cas_client.h"

namespace examples {
namespace {

constexpr uint8_t kNewestFirst = 1;

std::string AwaitFax() {
    const CasRegisters search{.cx = formats::kCasAny,
                              .dx = formats::MakeWord(kNewestFirst, static_cast<uint8_t>(QueueType::Receive))};
    CasRegisters found{};
    while (Result(found = Call(CasFunction::FindFirst, search)) < 0) Pause();
    const auto status = static_cast<int16_t>(found.cx);
    if (status < 0) throw std::runtime_error("the fax broke off with status " + std::to_string(status));

    formats::PathText path;
    const int result = Result(
        Call(CasFunction::GetQueueFileName, Entry(QueueType::Receive, found.bx, 1), formats::WritableBytesOf(path)));
    if (result < 0) throw std::runtime_error("the driver cannot name the file: " + std::to_string(result));
    return std::string(path.view());
}

}  // namespace
}  // namespace examples

int main() try { std::cout << examples::AwaitFax() << '\n'; } catch (const std::exception& error) {
    std::cerr << "awaitfax: " << error.what() << '\n';
    return 1;
}
