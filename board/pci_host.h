// The simulated PCI host bridge: the machine behind the video port stand-in. It answers
// configuration mechanism 1 (address latch 0xCF8, data 0xCFC-0xCFF) and mechanism 2 (enable
// register 0xCF8, forward register 0xCFA, mechanism select 0xCFB, configuration window
// 0xC000-0xCFFF) as the host variant supports them, the system's own configuration access, and
// routes bus memory to the device that decodes it. Every access is logged in order.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "board/pci_config_space.h"
#include "video_port.h"

namespace board {

enum class PciMechanisms : uint8_t { Both, FirstOnly, SecondOnly, None };

enum class BusAccessKind : uint8_t {
  PortRead,
  PortWrite,
  ConfigRead,   // through mechanism 1 or 2
  ConfigWrite,
  SystemConfigRead,  // the system's own access (the video port's bus data and device search)
  SystemConfigWrite,
  MemoryRead,
  MemoryWrite,
};

struct BusAccess {
  BusAccessKind kind;
  uint16_t width;     // bytes
  bool answered;      // memory: a device decoded it; config: the function exists
  uint8_t bus, device, function;  // configuration accesses
  uint32_t address;   // port, configuration offset, or bus address (low 32 bits)
  uint32_t value;     // the value written or read (first four bytes of longer transfers)
};

// A device on a PCI bus: its functions' configuration spaces and the memory it decodes.
class PciDevice {
 public:
  virtual ~PciDevice() = default;
  virtual PciConfigSpace* Function(uint32_t function) = 0;  // null when absent
  virtual bool Decodes(uint64_t address) = 0;
  virtual uint32_t MemoryRead(uint64_t address, uint32_t width) = 0;
  virtual void MemoryWrite(uint64_t address, uint32_t width, uint32_t value) = 0;
  // The parts of the range the device decodes and keeps in host memory.
  virtual std::vector<platform::videoport::HostBackedRange> HostBackedMemory(uint64_t /*address*/,
                                                                             uint64_t /*length*/) {
    return {};
  }
};

class PciHost : public platform::videoport::Hardware {
 public:
  explicit PciHost(PciMechanisms mechanisms = PciMechanisms::Both, uint32_t busCount = 1);

  void Attach(uint32_t bus, uint32_t device, PciDevice* pci);

  // Host registers, for tests that set up or check what a configuration access leaves behind.
  uint32_t ConfigAddress() const { return configAddress_; }
  uint8_t EnableRegister() const { return enable_; }
  uint8_t ForwardRegister() const { return forward_; }
  uint8_t MechanismSelect() const { return select_; }
  void SetEnableRegister(uint8_t value) { enable_ = value; }
  void SetMechanismSelect(uint8_t value) { select_ = value; }

  const std::vector<BusAccess>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // platform::videoport::Hardware
  uint32_t BusCount() const override { return busCount_; }
  uint32_t SystemConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, void* buffer,
                            uint32_t length) override;
  uint32_t SystemConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const void* buffer,
                             uint32_t length) override;
  uint32_t PortRead(uint32_t port, uint32_t width) override;
  void PortWrite(uint32_t port, uint32_t width, uint32_t value) override;
  uint32_t MemoryRead(uint64_t address, uint32_t width) override;
  void MemoryWrite(uint64_t address, uint32_t width, uint32_t value) override;
  std::vector<platform::videoport::HostBackedRange> HostBackedMemory(uint64_t address,
                                                                     uint64_t length) override;

 private:
  PciConfigSpace* FunctionAt(uint32_t bus, uint32_t device, uint32_t function);
  // The function the system sees: functions above 0 only on devices that declare several.
  PciConfigSpace* SystemFunction(uint32_t bus, uint32_t slot);
  PciDevice* MemoryOwner(uint64_t address);
  uint32_t ConfigRead(uint32_t bus, uint32_t device, uint32_t function, uint32_t offset,
                      uint32_t width);
  void ConfigWrite(uint32_t bus, uint32_t device, uint32_t function, uint32_t offset, uint32_t width,
                   uint32_t value);
  // The configuration target a data-port access reaches now, if any.
  bool FirstMechanismLive() const;
  bool SecondMechanismLive() const;
  uint8_t* HostByteRegister(uint32_t port);
  void Record(BusAccessKind kind, uint32_t width, bool answered, uint32_t address, uint32_t value,
              uint32_t bus = 0, uint32_t device = 0, uint32_t function = 0);

  PciMechanisms mechanisms_;
  uint32_t busCount_;
  std::map<uint32_t, PciDevice*> devices_;  // by bus << 5 | device
  uint32_t configAddress_ = 0;
  uint8_t enable_ = 0, cf9_ = 0, forward_ = 0;
  uint8_t select_ = 1;  // mechanism 1 selected on a host with both
  std::vector<BusAccess> log_;
};

}  // namespace board
