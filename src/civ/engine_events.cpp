/*
 * Keeps the list of engine listeners and the one broadcaster that Announce returns, which passes
 * each call to every registered listener in the order they registered. The two queries that return
 * a bool ask every listener and are true when any of them answered true; no answer stops the
 * round. Operator notices go through one function pointer set at start-up. While notices are held,
 * those not awaited are queued and answered with their first button, then shown in order on
 * release.
 */
#include "civ/engine_events.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace {
// A function-local static, so the list exists before the first registration whatever order static
// objects are built in.
std::vector<EngineListener*>& Listeners() {
    static std::vector<EngineListener*> listeners;
    return listeners;
}

// Hands each announcement to every listener in turn.
class Broadcast final : public EngineListener {
public:
    template <typename F>
    static void Each(F f) {
        // By index: a listener may register or leave while it is called.
        const std::vector<EngineListener*>& all = Listeners();
        // The size is read again on each step, so a listener added during a round is called in
        // that same round.
        for (std::size_t i = 0; i < all.size(); ++i) f(*all[i]);
    }
    template <typename F>
    static bool Any(F f) {
        bool taken = false;
        // The call comes before `|| taken`, so a true answer never skips the listeners after it:
        // with the first answering true, the second is still called.
        Each([&](EngineListener& l) { taken = f(l) || taken; });
        return taken;
    }

    void AntennaFrequency(double mhz) override {
        Each([=](EngineListener& l) { l.AntennaFrequency(mhz); });
    }
    void BandChanged() override {
        Each([](EngineListener& l) { l.BandChanged(); });
    }
    void SecondReceiverChanged() override {
        Each([](EngineListener& l) { l.SecondReceiverChanged(); });
    }
    void SecondReceiverMute(int how) override {
        Each([=](EngineListener& l) { l.SecondReceiverMute(how); });
    }
    void CatOutText(const std::uint8_t* text, int length, bool allPorts) override {
        Each([=](EngineListener& l) { l.CatOutText(text, length, allPorts); });
    }
    bool DualFrequencyFile() override {
        return Any([](EngineListener& l) { return l.DualFrequencyFile(); });
    }
    void RadioInitialising() override {
        Each([](EngineListener& l) { l.RadioInitialising(); });
    }
    void KeyOn() override {
        Each([](EngineListener& l) { l.KeyOn(); });
    }
    void KeyOff() override {
        Each([](EngineListener& l) { l.KeyOff(); });
    }
    void PttRequest(int on) override {
        Each([=](EngineListener& l) { l.PttRequest(on); });
    }
    void KeyerSpeed(int wpm, int weight) override {
        Each([=](EngineListener& l) { l.KeyerSpeed(wpm, weight); });
    }
    void TuneStarting() override {
        Each([](EngineListener& l) { l.TuneStarting(); });
    }
    void PollStationMeters() override {
        Each([](EngineListener& l) { l.PollStationMeters(); });
    }
    void SurfaceMeter(int value) override {
        Each([=](EngineListener& l) { l.SurfaceMeter(value); });
    }
    void FrameToPartner(const std::uint8_t* frame, int length) override {
        Each([=](EngineListener& l) { l.FrameToPartner(frame, length); });
    }
    void SweepFrequency(double mhz) override {
        Each([=](EngineListener& l) { l.SweepFrequency(mhz); });
    }
    void SweepReading(double mhz, int level) override {
        Each([=](EngineListener& l) { l.SweepReading(mhz, level); });
    }
    void StopSweep() override {
        Each([](EngineListener& l) { l.StopSweep(); });
    }
    void SweepKeepsVfoB(double mhz, int mode, int filter) override {
        Each([=](EngineListener& l) { l.SweepKeepsVfoB(mhz, mode, filter); });
    }
    void StationFrequency(double mhz) override {
        Each([=](EngineListener& l) { l.StationFrequency(mhz); });
    }
    void ScanNextStation() override {
        Each([](EngineListener& l) { l.ScanNextStation(); });
    }
    bool MemoryFrequency(double mhz) override {
        return Any([=](EngineListener& l) { return l.MemoryFrequency(mhz); });
    }
    void MemoryFilterWidth(int hz) override {
        Each([=](EngineListener& l) { l.MemoryFilterWidth(hz); });
    }
    void MemoryMode(int civMode, int filter) override {
        Each([=](EngineListener& l) { l.MemoryMode(civMode, filter); });
    }
    void MemoryContents(const std::uint8_t* bytes, int length) override {
        Each([=](EngineListener& l) { l.MemoryContents(bytes, length); });
    }
    void MemoryRefused() override {
        Each([](EngineListener& l) { l.MemoryRefused(); });
    }
    void MemoryTransferEnds() override {
        Each([](EngineListener& l) { l.MemoryTransferEnds(); });
    }
};

// Null until SetOperatorNoticeShower runs; TellOperator then answers 0.
OperatorNoticeShower g_noticeshower = nullptr;
}  // namespace

void AddEngineListener(EngineListener* listener) {
    auto& all = Listeners();
    // Null and duplicate registrations are ignored, so a listener added twice still hears each
    // announcement once.
    if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void RemoveEngineListener(EngineListener* listener) {
    auto& all = Listeners();
    // Erases every copy; removing a listener that never registered changes nothing.
    all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

EngineListener& Announce() {
    // Holds no state of its own: every call reads the shared list, so one instance serves all
    // callers.
    static Broadcast broadcast;
    return broadcast;
}

void SetOperatorNoticeShower(OperatorNoticeShower shower) { g_noticeshower = shower; }

namespace {
bool g_noticesheld = false;
std::vector<OperatorNotice> g_heldnotices;
}  // namespace

int TellOperator(const OperatorNotice& notice) {
    // With no shower set, a notice is dropped rather than queued, even while notices are held.
    if (!g_noticeshower) return 0;
    if (g_noticesheld && !notice.awaited) {
        g_heldnotices.push_back(notice);
        // The low nibble of `kind` picks the buttons: a yes/no or yes/no/cancel box answers IDYES,
        // any other answers IDOK.
        return (notice.kind & 0xF) == plat::MB_YESNO || (notice.kind & 0xF) == plat::MB_YESNOCANCEL ? plat::IDYES
                                                                                                   : plat::IDOK;
    }
    return g_noticeshower(notice);
}

void HoldOperatorNotices() { g_noticesheld = true; }

void ReleaseOperatorNotices() {
    g_noticesheld = false;
    std::vector<OperatorNotice> held;
    // The queue is emptied before any notice is shown, so a hold that starts inside a shown box
    // queues into the fresh vector rather than the one this loop walks.
    held.swap(g_heldnotices);
    for (const OperatorNotice& n : held) TellOperator(n);
}
