/*
 * Runs the simulated radio. A thread, or pollOnce, reads the pty master. handleInput echoes and
 * logs the bytes and cuts them into frames; handleFrame filters frames by address and injected
 * faults; answer applies each frame to the state and builds the reply that writeOut sends. mutex_
 * guards the radio state and the logs, writeMutex_ keeps whole replies from interleaving, and
 * atomic byte counts let settle, settleLine and settleTaken tell from another thread when the line
 * is quiet. start must run before the radio serves in the background; stop or the destructor ends
 * the thread through a wake pipe.
 */
#include "sim/sim_radio.h"

#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sim {

namespace {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;
constexpr std::uint8_t kJam = 0xFC;
// Once a partial frame grows past this, handleInput drops it, so noise without an end byte cannot
// grow pending_ without bound.
constexpr std::size_t kLongestFrame = 400;

// The mode bytes accepted by 01, 06 and 26; any other value is answered NG or ignored.
bool ValidMode(std::uint8_t m) { return m <= 0x08 || m == 0x12 || m == 0x13 || m == 0x17; }

// Polls `ready` every millisecond until it holds or `ms` have passed.
template <class Ready>
bool WaitUntil(int ms, Ready ready) {
    // The condition is tested before the deadline, so a wait of zero still reports a condition
    // that already holds.
    const long long deadline = MonotonicMs() + ms;
    for (;;) {
        if (ready()) return true;
        if (MonotonicMs() >= deadline) return false;
        ::poll(nullptr, 0, 1);
    }
}

// FE FE radio from 1C 00 00 FD at `f`.
bool IsTransmitOffAt(const std::uint8_t* f, std::uint8_t radio) {
    // Reads eight bytes from f, so the caller must make sure that many are there. The sender byte
    // f[3] may be anything.
    return f[0] == kPreamble && f[1] == kPreamble && f[2] == radio && f[4] == 0x1C && f[5] == 0x00 && f[6] == 0x00 &&
           f[7] == kEnd;
}

// Bytes waiting to be read on `fd` (0 when it cannot tell).
int Unread(int fd) {
    int n = 0;
    // FIONREAD gives the count of bytes buffered for reading; a failed ioctl counts as empty.
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

}  // namespace

// Walks from the most significant pair down: 00 40 07 07 00 gives 0, 7, 707, 70740 and then
// 7074000.
long long BcdToHz(const std::uint8_t* five) {
    long long hz = 0;
    for (int i = 4; i >= 0; --i) {
        int hi = five[i] >> 4, lo = five[i] & 0x0F;
        if (hi > 9 || lo > 9) return -1;
        hz = hz * 100 + hi * 10 + lo;
    }
    return hz;
}

// Writes ten decimal digits with the lowest pair first; any digits above the tenth are dropped.
void HzToBcd(long long hz, std::uint8_t* five) {
    for (int i = 0; i < 5; ++i) {
        int pair = static_cast<int>(hz % 100);
        hz /= 100;
        five[i] = static_cast<std::uint8_t>(((pair / 10) << 4) | (pair % 10));
    }
}

// The high pair comes first, unlike the frequency codec: 01 28 gives 128.
int Bcd2ToInt(const std::uint8_t* two) {
    int v = 0;
    for (int i = 0; i < 2; ++i) {
        int hi = two[i] >> 4, lo = two[i] & 0x0F;
        if (hi > 9 || lo > 9) return -1;
        v = v * 100 + hi * 10 + lo;
    }
    return v;
}

// Keeps only the four lowest decimal digits: 255 gives 02 55.
void IntToBcd2(int value, std::uint8_t* two) {
    two[0] = static_cast<std::uint8_t>((((value / 1000) % 10) << 4) | ((value / 100) % 10));
    two[1] = static_cast<std::uint8_t>((((value / 10) % 10) << 4) | (value % 10));
}

SimRadio::SimRadio(std::uint8_t address, long baud) : address_(address), baud_(baud) {
    int fds[2];
    // The pipe is nonblocking, so stop's write never blocks and pollOnce can drain it until a read
    // fails. If pipe2 fails, both descriptors stay -1.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // VFO B starts at 7074000 in mode 00, while A keeps the Vfo defaults of 14074000 and mode 01.
    vfo_[1].hz = 7074000;
    vfo_[1].mode = 0x00;
    // Traffic already recorded for this slave path becomes the baseline, so settleLine and
    // settleTaken count only what came after.
    const plat::SerialTrafficCount before = plat::SerialTraffic(pty_.slavePath());
    baseWritten_ = before.written;
    baseRead_ = before.read;
}

SimRadio::~SimRadio() {
    stop();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void SimRadio::start() {
    // A second start, or a start without a working pty, does nothing.
    if (running_ || !ok()) return;
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

void SimRadio::stop() {
    if (!running_) return;
    running_ = false;
    // The wake byte cuts short the thread's poll, which could otherwise wait up to a second before
    // it sees running_ false.
    char b = 1;
    (void)!::write(wakeWrite_, &b, 1);
    thread_.join();
}

bool SimRadio::stallLine() {
    stop();
    // After stop nothing drains the master, so the bytes written through the spare slave
    // descriptor stay queued on the line.
    const std::vector<std::uint8_t> fill(512, 0xFD);
    // The terminal moves bytes across a little after they were written, and
    // may free a little room once more after a first refusal: the line counts
    // as full only when it has refused every byte for ten rounds in a row.
    for (int round = 0, full = 0; round < 500;
         ++round, std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        bool took = false;
        for (ssize_t n; (n = ::write(pty_.spareSlave(), fill.data(), fill.size())) > 0;) {
            filled_ += std::uint64_t(n);
            took = true;
        }
        // A round adds to the streak only if no byte was taken and at least 4095 bytes wait unread
        // on the master; any other round resets the streak.
        full = !took && Unread(pty_.master()) >= 4095 ? full + 1 : 0;
        if (full >= 10) return true;
    }
    // 500 rounds of 10 ms each give about five seconds before it gives up.
    return false;
}

// Each pass waits at most a second; stop's wake byte ends the wait early.
void SimRadio::run() {
    while (running_) pollOnce(1000);
}

void SimRadio::pollOnce(int ms) {
    pollfd p[2] = {{pty_.master(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int r = ::poll(p, 2, ms);
    // A timeout or a poll error leaves nothing to do on this pass.
    if (r <= 0) return;
    if (p[1].revents & POLLIN) {
        char b[16];
        // Empties the pipe so the next poll does not wake at once; the nonblocking read ends the
        // loop once no bytes are left.
        while (::read(wakeRead_, b, sizeof b) > 0) {
        }
    }
    if (!(p[0].revents & POLLIN)) {
        // The program has closed its end (the spare descriptor keeps the
        // terminal alive, so this is rare); do not spin on the error.
        if (p[0].revents & (POLLHUP | POLLERR)) ::poll(nullptr, 0, 10);
        return;
    }
    std::uint8_t buf[512];
    // busy_ is raised before the read, so settle and tookIn never see an empty master while bytes
    // that were just read are still being handled.
    busy_ = true;
    ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    if (n > 0) handleInput(buf, static_cast<std::size_t>(n));
    busy_ = false;
}

void SimRadio::handleInput(const std::uint8_t* data, std::size_t n) {
    // in_ counts every byte read, including noise and frames for other addresses.
    in_ += n;
    bool echo;
    Bytes jammed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.insert(received_.end(), data, data + n);
        echo = echo_;
        // A collision turns a transmit-off's data byte into FC for the echo
        // and the radio alike.
        for (std::size_t i = 0; offsCollide_ && spoiledOffs_ > 0 && i + 8 <= n; ++i) {
            if (!IsTransmitOffAt(data + i, address_)) continue;
            // The copy is made on the first match only; received_ has already logged the bytes as
            // the program sent them.
            if (jammed.empty()) jammed.assign(data, data + n);
            // Offset 6 is the data byte after 1C 00.
            jammed[i + 6] = kJam;
            --spoiledOffs_;
        }
    }
    // From here the echo and the frame assembly both see the jammed bytes.
    if (!jammed.empty()) data = jammed.data();
    // The bus carries every byte back to its sender, whatever the baud.
    if (echo) writeOut(Bytes(data, data + n));

    // Frames are cut under the lock but handled after it is released, because handleFrame and
    // writeOut take locks of their own.
    std::vector<Bytes> complete;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.insert(pending_.end(), data, data + n);
        for (;;) {
            // Noise before a preamble is dropped; so is a frame that never ends.
            std::size_t start = 0;
            // Finds the first FE FE pair in pending_.
            while (start + 1 < pending_.size() && !(pending_[start] == kPreamble && pending_[start + 1] == kPreamble))
                ++start;
            // With no FE FE pair yet, a lone trailing FE is kept because it may start one: 11 22
            // FE becomes FE.
            if (start + 1 >= pending_.size()) {
                if (!pending_.empty() && pending_.back() == kPreamble) start = pending_.size() - 1;
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start));
                break;
            }
            while (start + 2 < pending_.size() && pending_[start + 2] == kPreamble) ++start;
            std::size_t end = start + 2;
            while (end < pending_.size() && pending_[end] != kEnd) ++end;
            // An unfinished frame is kept from its preamble for the next read, unless it has grown
            // past kLongestFrame.
            if (end >= pending_.size()) {
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start));
                if (pending_.size() > kLongestFrame) pending_.clear();
                break;
            }
            // The frame keeps both preamble bytes and the end byte.
            Bytes frame(pending_.begin() + static_cast<long>(start), pending_.begin() + static_cast<long>(end) + 1);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end) + 1);
            complete.push_back(std::move(frame));
        }
    }
    for (const Bytes& f : complete) handleFrame(f);
}

void SimRadio::handleFrame(const Bytes& frame) {
    // Six bytes (FE FE, to, from, command, FD) is the shortest frame that answer() can index.
    if (frame.size() < 6) return;
    for (std::uint8_t b : frame)
        if (b == kJam) return;  // a collided frame is lost on the bus
    const std::uint8_t to = frame[2];
    // Broadcast frames (to 00) are served too; the reply goes back to the sender in frame[3].
    if (to != address_ && to != 0x00) return;
    Bytes reply;
    bool hasReply = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without collide, an eight-byte transmit-off uses up one spoiledOffs_ and gets NG without
        // being logged or applied. The decrement sits last in the &&, so it runs only when every
        // other test has passed.
        hasReply = !offsCollide_ && spoiledOffs_ > 0 && answering_ && frame.size() == 8 &&
                   IsTransmitOffAt(frame.data(), to) && spoiledOffs_--;
    }
    if (hasReply) return writeOut({kPreamble, kPreamble, frame[3], address_, kNg, kEnd});  // refused, not taken
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every other frame that passes the address test is logged, even while the radio is not
        // answering or runs at the wrong baud.
        frames_.push_back(frame);
        logged_.notify_all();
        if (!answering_) return;
        // At the wrong rate the radio hears noise, not this frame.
        if (pty_.slaveBaud() != baud_) return;
        // answer() clears hasReply for transceive frames 00 and 01, which change the state
        // silently.
        reply = answer(frame, &hasReply);
    }
    if (hasReply) writeOut(reply);
}

// Applies one frame to the radio state and builds the reply. Called with
// the state locked.
Bytes SimRadio::answer(const Bytes& f, bool* reply) {
    const std::uint8_t from = f[3];
    const std::uint8_t cmd = f[4];
    const std::uint8_t* d = f.data() + 5;
    // n leaves out FE FE, to, from, the command byte and FD; handleFrame makes sure those six
    // bytes are there.
    const std::size_t n = f.size() - 6;  // bytes after the command, before FD
    Bytes out = {kPreamble, kPreamble, from, address_};
    auto code = [&](std::uint8_t c) {
        out.push_back(c);
        out.push_back(kEnd);
        return out;
    };
    auto data = [&](std::initializer_list<std::uint8_t> bytes) {
        out.insert(out.end(), bytes);
        out.push_back(kEnd);
        return out;
    };
    *reply = true;

    // Transceive frames from a controller change the radio without a reply.
    if (cmd == 0x00 || cmd == 0x01) {
        *reply = false;
        // A transceive frame is applied only when it is well formed; a bad one is ignored rather
        // than answered NG.
        Vfo& v = vfo_[selected_];
        if (cmd == 0x00 && n == 5 && BcdToHz(d) >= 0) v.hz = BcdToHz(d);
        if (cmd == 0x01 && n >= 1 && ValidMode(d[0])) {
            v.mode = d[0];
            if (n >= 2) v.filter = d[1];
        }
        return out;
    }
    // The NG count is used up by every command, the memory ones included, but transceive frames
    // never touch it.
    if (ngCount_ > 0) {
        --ngCount_;
        return code(kNg);
    }
    // Memory commands go first, so 1A 00 is claimed there before the 1A 03 and 1A 06 handling
    // below.
    if (answerMemory(cmd, d, n, out)) return out;
    Vfo& v = vfo_[selected_];
    std::uint8_t bcd[5];
    switch (cmd) {
    case 0x03:
        if (n != 0) return code(kNg);
        HzToBcd(v.hz, bcd);
        return data({0x03, bcd[0], bcd[1], bcd[2], bcd[3], bcd[4]});
    case 0x04:
        if (n != 0) return code(kNg);
        return data({0x04, v.mode, v.filter});
    case 0x05:
        if (n != 5 || BcdToHz(d) < 0) return code(kNg);
        v.hz = BcdToHz(d);
        return code(kOk);
    case 0x06:
        // A filter, when given, must be 1..3.
        if (n < 1 || n > 2 || !ValidMode(d[0]) || (n == 2 && (d[1] < 1 || d[1] > 3))) return code(kNg);
        v.mode = d[0];
        if (n == 2) v.filter = d[1];
        return code(kOk);
    case 0x07:
        // 07 with no data is only acknowledged.
        if (n == 0) return code(kOk);
        if (n != 1) return code(kNg);
        switch (d[0]) {
        case 0x00:
        case 0xD0: selected_ = 0; break;
        case 0x01:
        case 0xD1: selected_ = 1; break;
        // A0 copies the selected VFO over the other one. B0 swaps the contents, so selected_ keeps
        // the same slot, which now holds the other VFO's settings.
        case 0xA0: vfo_[1 - selected_] = vfo_[selected_]; break;
        case 0xB0: std::swap(vfo_[0], vfo_[1]); break;
        default: return code(kNg);
        }
        return code(kOk);
    case 0x0F:
        if (n == 0) return data({0x0F, static_cast<std::uint8_t>(split_ ? 1 : 0)});
        if (n != 1 || d[0] > 1) return code(kNg);
        split_ = d[0] == 1;
        return code(kOk);
    case 0x11:
        // The attenuator is answered as one BCD byte: 12 dB gives 0x12.
        if (n == 0) return data({0x11, static_cast<std::uint8_t>(((attenuator_ / 10) << 4) | (attenuator_ % 10))});
        if (n != 1 || (d[0] >> 4) > 9 || (d[0] & 0x0F) > 9) return code(kNg);
        attenuator_ = (d[0] >> 4) * 10 + (d[0] & 0x0F);
        return code(kOk);
    case 0x12:
        if (n == 0) return data({0x12, static_cast<std::uint8_t>(antenna_), static_cast<std::uint8_t>(rxAntenna_)});
        if (n > 2 || d[0] > 3 || (n == 2 && d[1] > 1)) return code(kNg);
        antenna_ = d[0];
        if (n == 2) rxAntenna_ = d[1];
        return code(kOk);
    case 0x14:
        // A one-byte 14 reads the level, and a level never set reads 0 on the wire, while level()
        // reports it as -1.
        if (n == 1) {
            std::uint8_t lv[2];
            auto it = levels_.find(d[0]);
            IntToBcd2(it == levels_.end() ? 0 : it->second, lv);
            return data({0x14, d[0], lv[0], lv[1]});
        }
        // The level is two BCD bytes in 0..255: 01 28 stores 128.
        if (n != 3 || Bcd2ToInt(d + 1) < 0 || Bcd2ToInt(d + 1) > 255) return code(kNg);
        levels_[d[0]] = Bcd2ToInt(d + 1);
        return code(kOk);
    case 0x15: {
        if (n != 1) return code(kNg);
        std::uint8_t lv[2];
        auto it = meters_.find(d[0]);
        const int value = it == meters_.end() ? 0 : it->second;
        // For the S meter (02), the signal table can raise the set meter value but never lower it:
        // a meter of 40 with a signal of 100 in range gives 100.
        IntToBcd2(d[0] == 0x02 && !signals_.empty() ? std::max(value, signalLevel(v.hz)) : value, lv);
        return data({0x15, d[0], lv[0], lv[1]});
    }
    case 0x16:
        if (n == 1) {
            auto it = switches_.find(d[0]);
            return data({0x16, d[0], static_cast<std::uint8_t>(it == switches_.end() ? 0 : it->second)});
        }
        if (n != 2) return code(kNg);
        switches_[d[0]] = d[1];
        return code(kOk);
    case 0x19:
        if (n != 1 || d[0] != 0x00) return code(kNg);
        // The ID reply carries the radio's own address.
        return data({0x19, 0x00, address_});
    case 0x1A:
        if (n >= 1 && d[0] == 0x03) {
            if (n == 1) {
                // The filter width is one BCD byte, accepted in 0..49.
                std::uint8_t w = static_cast<std::uint8_t>(((filterWidth_ / 10) << 4) | (filterWidth_ % 10));
                return data({0x1A, 0x03, w});
            }
            int hi = d[1] >> 4, lo = d[1] & 0x0F;
            if (n != 2 || hi > 9 || lo > 9 || hi * 10 + lo > 49) return code(kNg);
            filterWidth_ = hi * 10 + lo;
            return code(kOk);
        }
        if (n >= 1 && d[0] == 0x06) {
            if (n == 1)
                return data({0x1A, 0x06, static_cast<std::uint8_t>(dataMode_), static_cast<std::uint8_t>(dataFilter_)});
            // The data mode must be 0..3; the optional filter byte d[2] is stored as given.
            if (n > 3 || d[1] > 3) return code(kNg);
            dataMode_ = d[1];
            if (n == 3) dataFilter_ = d[2];
            return code(kOk);
        }
        return code(kNg);
    case 0x25: {
        // Frequency of the selected (00) or unselected (01) VFO.
        if (n < 1 || d[0] > 1) return code(kNg);
        // 00 picks the selected VFO and 01 the other one, whichever of A or B that is.
        Vfo& t = vfo_[d[0] == 0 ? selected_ : 1 - selected_];
        if (n == 1) {
            HzToBcd(t.hz, bcd);
            return data({0x25, d[0], bcd[0], bcd[1], bcd[2], bcd[3], bcd[4]});
        }
        if (n != 6 || BcdToHz(d + 1) < 0) return code(kNg);
        t.hz = BcdToHz(d + 1);
        return code(kOk);
    }
    case 0x26: {
        // Mode, data mode and filter of the selected (00) or unselected (01) VFO.
        if (n < 1 || d[0] > 1) return code(kNg);
        Vfo& t = vfo_[d[0] == 0 ? selected_ : 1 - selected_];
        if (n == 1) return data({0x26, d[0], t.mode, static_cast<std::uint8_t>(dataMode_), t.filter});
        // dataMode_ is a single value, so setting it through either VFO changes it for both.
        if (n != 4 || !ValidMode(d[1]) || d[2] > 1 || d[3] < 1 || d[3] > 3) return code(kNg);
        t.mode = d[1];
        dataMode_ = d[2];
        t.filter = d[3];
        return code(kOk);
    }
    case 0x1C:
        if (n >= 1 && d[0] == 0x00) {
            if (n == 1) return data({0x1C, 0x00, static_cast<std::uint8_t>(transmit_)});
            if (n != 2 || d[1] > 1) return code(kNg);
            transmit_ = d[1];
            return code(kOk);
        }
        return code(kNg);
    default:
        return code(kNg);
    }
}

// writeMutex_ keeps replies from the serving thread and sends from test code from interleaving on
// the line.
void SimRadio::writeOut(const Bytes& b) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    bool split;
    {
        std::lock_guard<std::mutex> state(mutex_);
        // splitWrites_ is read once, so a reply goes out either all split or all whole.
        split = splitWrites_;
    }
    const int fd = pty_.master();
    const long long deadline = MonotonicMs() + 500;
    std::size_t done = 0;
    while (done < b.size()) {
        // In split mode each byte is written alone, with a 2 ms pause after it.
        std::size_t chunk = split ? 1 : b.size() - done;
        ssize_t n = ::write(fd, b.data() + done, chunk);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            out_ += static_cast<std::uint64_t>(n);
            if (split) ::poll(nullptr, 0, 2);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Any error other than EINTR or EAGAIN drops the rest of the reply.
        if (n < 0 && errno != EAGAIN) return;
        // The program is not reading: drop the rest rather than hang.
        long long left = deadline - MonotonicMs();
        // The 500 ms deadline covers the whole reply; out_ counts only the bytes actually written.
        if (left <= 0) return;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

long long SimRadio::frequency(int vfo) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // vfoIndex maps -1 to the selected VFO, 0 to A and any other value to B.
    return vfo_[vfoIndex(vfo)].hz;
}

void SimRadio::setFrequency(long long hz, int vfo) {
    std::lock_guard<std::mutex> lock(mutex_);
    vfo_[vfoIndex(vfo)].hz = hz;
}

std::uint8_t SimRadio::mode(int vfo) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return vfo_[vfoIndex(vfo)].mode;
}

std::uint8_t SimRadio::filter(int vfo) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return vfo_[vfoIndex(vfo)].filter;
}

void SimRadio::setMode(std::uint8_t mode, std::uint8_t filter, int vfo) {
    std::lock_guard<std::mutex> lock(mutex_);
    vfo_[vfoIndex(vfo)].mode = mode;
    vfo_[vfoIndex(vfo)].filter = filter;
}

int SimRadio::selectedVfo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return selected_;
}

bool SimRadio::split() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return split_;
}

int SimRadio::level(std::uint8_t sub) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = levels_.find(sub);
    // -1 marks a level never set; on the wire such a level reads as 0.
    return it == levels_.end() ? -1 : it->second;
}

void SimRadio::setLevel(std::uint8_t sub, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    levels_[sub] = value;
}

void SimRadio::setMeter(std::uint8_t sub, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    meters_[sub] = value;
}

int SimRadio::switchState(std::uint8_t sub) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = switches_.find(sub);
    return it == switches_.end() ? -1 : it->second;
}

int SimRadio::dataMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dataMode_;
}

int SimRadio::filterWidth() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return filterWidth_;
}

int SimRadio::transmitting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transmit_;
}

bool SimRadio::settle(int ms) const {
    // An empty master and busy_ false together mean that every byte that arrived has been read and
    // handled.
    return WaitUntil(ms, [this] { return Unread(pty_.master()) == 0 && !busy_; });
}

bool SimRadio::tookIn(std::uint64_t written) const {
    // The count first: a handling that took in the last bytes has logged
    // their frames once busy_ reads false after it.
    const std::uint64_t in = in_;
    return !busy_ && Unread(pty_.master()) == 0 && in >= written;
}

bool SimRadio::settleLine(int ms) const {
    return WaitUntil(ms, [this] {
        // Every byte the program wrote since the baseline must have been taken in, and what the
        // program read, plus what still waits on the slave side, must reach out_.
        const plat::SerialTrafficCount t = plat::SerialTraffic(pty_.slavePath());
        // What waits to be read, seen through the spare descriptor: it is
        // there whether or not the program has the port open just now.
        return tookIn(t.written - baseWritten_) &&
               t.read - baseRead_ + std::uint64_t(Unread(pty_.spareSlave())) >= out_;
    });
}

bool SimRadio::settleTaken(int ms) const {
    return WaitUntil(ms, [this] {
        const plat::SerialTrafficCount t = plat::SerialTraffic(pty_.slavePath());
        // filled_ adds the bytes stallLine pushed through the spare slave, which also arrive at
        // the master.
        return tookIn(t.written - baseWritten_ + filled_);
    });
}

void SimRadio::setSwitch(std::uint8_t sub, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[sub] = value;
}

void SimRadio::setSplit(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    split_ = on;
}

void SimRadio::setAttenuator(int db) {
    std::lock_guard<std::mutex> lock(mutex_);
    attenuator_ = db;
}

int SimRadio::attenuator() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return attenuator_;
}

void SimRadio::setAntenna(int antenna, int rxAntenna) {
    std::lock_guard<std::mutex> lock(mutex_);
    antenna_ = antenna;
    rxAntenna_ = rxAntenna;
}

void SimRadio::setFilterWidth(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    filterWidth_ = code;
}

void SimRadio::setDataMode(int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    dataMode_ = value;
}

void SimRadio::setTransmit(int on) {
    std::lock_guard<std::mutex> lock(mutex_);
    transmit_ = on;
}

void SimRadio::sendTransceiveFrequency() {
    std::uint8_t bcd[5];
    // frequency() takes mutex_ itself, so this must not be called while mutex_ is held.
    HzToBcd(frequency(), bcd);
    // The frequency goes out to the broadcast address 00 as command 00; no reply is expected.
    writeOut({kPreamble, kPreamble, 0x00, address_, 0x00, bcd[0], bcd[1], bcd[2], bcd[3], bcd[4], kEnd});
}

// mode() and filter() lock separately, so a change made between the two calls can mix settings
// from two states.
void SimRadio::sendTransceiveMode() { writeOut({kPreamble, kPreamble, 0x00, address_, 0x01, mode(), filter(), kEnd}); }

void SimRadio::setEcho(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    echo_ = on;
}

void SimRadio::setAnswering(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    answering_ = on;
}

void SimRadio::setSplitWrites(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    splitWrites_ = on;
}

void SimRadio::replyNg(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any count still left rather than adding to it.
    ngCount_ = count;
}

// Goes through writeOut, so it follows splitWrites_ and the write deadline like any reply.
void SimRadio::sendGarbage(const Bytes& b) { writeOut(b); }

void SimRadio::spoilTransmitOffs(int count, bool collide) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any remaining count and the collide choice.
    spoiledOffs_ = count;
    offsCollide_ = collide;
}

// kJam bytes sent to the program; like any reply they follow splitWrites_ and the write deadline.
void SimRadio::sendCollision(int count) { writeOut(Bytes(static_cast<std::size_t>(count), kJam)); }

std::vector<Bytes> SimRadio::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

Bytes SimRadio::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void SimRadio::clearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
    // pending_ is left alone, so a partial frame still completes after the logs are cleared.
    received_.clear();
}

std::vector<Bytes> SimRadio::takeFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Bytes> out;
    // The swap hands over the log and leaves frames_ empty.
    out.swap(frames_);
    received_.clear();
    return out;
}

bool SimRadio::waitFrames(std::size_t count, int ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // handleFrame notifies logged_ for each logged frame. The predicate also counts frames logged
    // before the call and guards against spurious wakeups.
    return logged_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return frames_.size() >= count; });
}

}  // namespace sim
