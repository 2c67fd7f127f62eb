/*
 * Routes the engine's callbacks about sweeps, station lookups and radio memory transfers to the
 * free functions that handle each of them, through one EngineListener kept private to this file.
 * Every override only forwards its arguments, and MemoryFrequency passes back the handler's
 * answer. MemoryEvents is the only way to reach the listener.
 */
#include "memories/memory_events.h"

#include <cstdint>

#include "memories/radio_memories.h"
#include "memories/station_hooks.h"
#include "memories/stations.h"
#include "memories/sweep.h"
#include "memories/sweep_panel.h"

namespace {
class Memories final : public EngineListener {
public:
    void SweepFrequency(double mhz) override { MoveSweepMarker(mhz); }
    void SweepReading(double mhz, int level) override { SweepRetrigger(mhz, level); }
    // A sweep panel, when there is one, stops the sweep itself; without a panel, EndSweep ends it
    // directly.
    void StopSweep() override {
        if (g_sweeppanel)
            g_sweeppanel->StopSweep();
        else
            EndSweep();
    }
    void SweepKeepsVfoB(double mhz, int mode, int filter) override { SweepKeepVfoB(mhz, mode, filter); }
    void StationFrequency(double mhz) override { ShowStationName(mhz); }
    void ScanNextStation() override { TuneNextStation(1); }
    bool MemoryFrequency(double mhz) override { return MemorySaveFrequency(mhz); }
    void MemoryFilterWidth(int hz) override { MemorySaveFilterWidth(hz); }
    void MemoryMode(int civMode, int filter) override { MemorySaveMode(civMode, filter); }
    void MemoryContents(const std::uint8_t* bytes, int length) override { MemorySaveContents(bytes, length); }
    void MemoryRefused() override { MemorySaveRefused(); }
    void MemoryTransferEnds() override { CloseMemoryTransferFile(); }
};
}  // namespace

// The function-local static is built on the first call and shared by every later call, so all
// callers register the same listener.
EngineListener& MemoryEvents() {
    static Memories memories;
    return memories;
}
