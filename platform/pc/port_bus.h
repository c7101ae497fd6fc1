#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class PortDevice {
public:
    virtual uint8_t ReadPort(uint16_t port) = 0;
    virtual void WritePort(uint16_t port, uint8_t value) = 0;

protected:
    ~PortDevice() = default;
};

/// The I/O address space. A port with nothing behind it reads FFh.
class PortBus {
public:
    void Attach(uint16_t firstPort, uint16_t count, PortDevice& device) {
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t port = firstPort + i;
            if (port >= devices_.size()) devices_.resize(port + 1);
            devices_[port] = &device;
        }
    }

    void Detach(const PortDevice& device) {
        for (PortDevice*& slot : devices_) {
            if (slot == &device) slot = nullptr;
        }
    }

    bool IsFree(uint16_t port) const { return port >= devices_.size() || devices_[port] == nullptr; }

    uint8_t Read(uint16_t port) { return IsFree(port) ? 0xFF : devices_[port]->ReadPort(port); }

    void Write(uint16_t port, uint8_t value) {
        if (!IsFree(port)) devices_[port]->WritePort(port, value);
    }

private:
    std::vector<PortDevice*> devices_;
};

}  // namespace pc
