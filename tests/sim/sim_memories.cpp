// The simulated radio's memory channels and its signal table.
#include <algorithm>
#include <cstdlib>

#include "sim/sim_radio.h"

namespace sim {
namespace {
// Keeps the simulated radio's memory channels in a map keyed by bank and channel, answers the
// memory commands that answer() passes on, and works out the S-meter level from the signal table.
// Tests fill and read channels directly with setMemory and memory. On the wire, 08 selects the
// slot that 09 and 0A then use, while 1A 00 names its slot in its own bytes. The public setters
// take mutex_; answerMemory and signalLevel take no lock and rely on answer() holding it.
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;
constexpr std::uint8_t kBlank = 0xFF;
constexpr std::uint8_t kSplitFlag = 0x10;
// Bytes of the contents read after 1A 00: bank, channel (2), flags, 17
// receive settings, 5 transmit frequency, 12 transmit settings, 9 name.
constexpr std::size_t kContents = 1 + 2 + 1 + 17 + 5 + 12 + 9;

// Packs bank and channel into one map key: bank 2, channel 15 gives 2015. Wire channels stop at
// 199, so keys of different banks never meet.
int Key(int bank, int channel) { return bank * 1000 + channel; }

// Decodes one packed BCD byte to 0..99 (0x42 gives 42), or -1 when either nibble is above 9 so
// callers can reject it.
int BcdByte(std::uint8_t b) {
    const int hi = b >> 4, lo = b & 0x0F;
    return hi > 9 || lo > 9 ? -1 : hi * 10 + lo;
}
}  // namespace

void SimRadio::setMemory(int channel, const Memory& m, int bank) {
    std::lock_guard<std::mutex> lock(mutex_);
    memories_[Key(bank, channel)] = m;
}

bool SimRadio::memory(int channel, Memory* m, int bank) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = memories_.find(Key(bank, channel));
    if (it == memories_.end()) return false;
    // A null m only asks whether the channel holds anything.
    if (m) *m = it->second;
    return true;
}

void SimRadio::setMemoryBanks(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    memoryBanks_ = on;
}

void SimRadio::setBlankNg(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    blankNg_ = on;
}

void SimRadio::addSignal(long long hz, int level, int widthHz) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.push_back({hz, level, widthHz});
}

// Takes the strongest signal whose distance from hz is within its width. A signal at 7074000 with
// width 500 counts at 7074400 but not at 7074600. Returns 0 when no signal is in range.
int SimRadio::signalLevel(long long hz) const {
    int level = 0;
    for (const Signal& s : signals_)
        if (std::llabs(s.hz - hz) <= s.width) level = std::max(level, s.level);
    return level;
}

// Memory commands: 08 (channel or bank select), 09 (VFO to memory), 0A
// (memory to VFO) and, with banks, 1A 00 (contents read, clear and write).
// True when the command was one of them and `out` holds the reply.
bool SimRadio::answerMemory(std::uint8_t cmd, const std::uint8_t* d, std::size_t n, Bytes& out) {
    // out already holds the reply header from answer(); this appends one status byte and the end
    // marker.
    auto code = [&](std::uint8_t c) {
        out.push_back(c);
        out.push_back(kEnd);
        return true;
    };
    Vfo& v = vfo_[selected_];
    switch (cmd) {
    case 0x08: {
        // With no data, 08 is only acknowledged and no state changes.
        if (n == 0) return code(kOk);
        if (n != 2) return code(kNg);
        // A0 followed by 1..5 selects a bank; anything else must be a two-byte BCD channel.
        if (d[0] == 0xA0) {
            if (d[1] < 1 || d[1] > 5) return code(kNg);
            memBank_ = d[1];
            return code(kOk);
        }
        const int hi = BcdByte(d[0]), lo = BcdByte(d[1]);
        // The channel is hi*100+lo, so 01 23 gives 123; only 1..199 is accepted.
        if (hi < 0 || lo < 0 || hi * 100 + lo < 1 || hi * 100 + lo > 199) return code(kNg);
        memChannel_ = hi * 100 + lo;
        return code(kOk);
    }
    case 0x09: {
        if (n != 0) return code(kNg);
        // operator[] creates a blank slot, so a store always succeeds. The name and split
        // frequency are reset because the VFO carries neither.
        Memory& m = memories_[Key(memBank_, memChannel_)];
        m.hz = v.hz;
        m.mode = v.mode;
        m.filter = v.filter;
        m.name.clear();
        m.txHz = 0;
        return code(kOk);
    }
    case 0x0A: {
        if (n != 0) return code(kNg);
        // A blank channel leaves the VFO as it was.
        auto it = memories_.find(Key(memBank_, memChannel_));
        if (it != memories_.end()) {
            v.hz = it->second.hz;
            v.mode = it->second.mode;
            v.filter = it->second.filter;
        }
        // With blankNg_ off, a blank channel still gets OK and the VFO stays as it was.
        return code(it == memories_.end() && blankNg_ ? kNg : kOk);
    }
    case 0x1A: {
        // Returning false hands 1A with another subcommand, or 1A 00 without banks, back to
        // answer()'s own 1A handling.
        if (n < 1 || d[0] != 0x00 || !memoryBanks_) return false;
        if (n < 4) return code(kNg);
        const int bank = d[1];
        const int channel = BcdByte(d[2]) * 100 + BcdByte(d[3]);
        if (bank < 1 || bank > 5 || channel < 1 || channel > 199) return code(kNg);
        const int key = Key(bank, channel);
        if (n == 4) {
            // The read reply repeats the command, subcommand, bank and channel, then carries the
            // contents after those three bytes.
            out.insert(out.end(), {0x1A, 0x00, d[1], d[2], d[3]});
            // 47 contents bytes minus the 3 already sent leaves a 44-byte body, zero wherever the
            // simulator keeps nothing.
            Bytes body(kContents - 3, 0x00);
            auto it = memories_.find(key);
            if (it == memories_.end()) {
                // A blank channel reads as a kBlank flags byte with the rest zero.
                body[0] = kBlank;
            } else {
                const Memory& m = it->second;
                body[0] = m.txHz ? kSplitFlag : 0x00;
                HzToBcd(m.hz, &body[1]);  // the receive side, as the radio keeps it
                if (m.txHz) HzToBcd(m.txHz, &body[1 + 17]);
                // The name fills nine bytes, padded with spaces or cut at nine.
                for (std::size_t i = 0; i < 9; ++i)
                    body[1 + 17 + 5 + 12 + i] = i < m.name.size() ? std::uint8_t(m.name[i]) : ' ';
            }
            out.insert(out.end(), body.begin(), body.end());
            out.push_back(kEnd);
            return true;
        }
        // A five-byte write whose only body byte is kBlank clears the channel, as a full write
        // with a kBlank flags byte does below.
        if (n == 5 && d[4] == kBlank) {
            memories_.erase(key);
            return code(kOk);
        }
        // A full write is the subcommand byte plus the 47 contents bytes, so n is 48.
        if (n != 1 + kContents) return code(kNg);
        const std::uint8_t* body = d + 4;
        if (body[0] == kBlank) {
            memories_.erase(key);
            return code(kOk);
        }
        // Only the split frequency and the name come from the write; the slot's receive frequency,
        // mode and filter stay as they were, or take their defaults for a new slot.
        Memory& m = memories_[key];
        m.txHz = body[0] & kSplitFlag ? BcdToHz(body + 1 + 17) : 0;
        // Trailing spaces are stripped, so a later read pads the name back to the same nine bytes.
        m.name.assign(reinterpret_cast<const char*>(body + 1 + 17 + 5 + 12), 9);
        while (!m.name.empty() && m.name.back() == ' ') m.name.pop_back();
        return code(kOk);
    }
    default:
        return false;
    }
}

}  // namespace sim
