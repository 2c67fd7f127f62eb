// The one record of what holds the transmitter. The radio port's writer
// notes every transmit frame it puts on the line, whatever built it (our
// key-on, CAT, CW, a stored command, a remote client's frame), and each
// keying line notes its own state where it is set. Every ending asks this
// record and releases what it shows.
#pragma once
#include <cstdint>
#include <string>

// CI-V transmit frames: FE FE to from 1C 00 01 / 00 FD.
bool IsTransmitOn(const std::uint8_t* frame, int length);
bool IsTransmitOff(const std::uint8_t* frame, int length);
// Builds the CI-V transmit frame 1C 00 01 (`on`) or 1C 00 00 into `frame`
// (room for kCivHeaderLen + 4 bytes); its length.
int BuildTransmitFrame(std::uint8_t* frame, bool on);
// A frame that makes the radio send: a key-on, a tune start (1C 01 02) or
// a CW text (17).
bool StartsTransmission(const std::uint8_t* frame, int length);

// ---- the radio, as its line was told --------------------------------------
// The writer put `frame` on the line, in full (`whole`) or in part.
void NoteFrameWritten(const std::uint8_t* frame, int length, bool whole = true);
// The reader took a frame from the bus. A transmit-off is taken when its
// echo comes back intact and is not answered NG, when the radio answers it
// FB, or when the radio reports itself receiving (1C 00 00) after it. A
// garbled echo (a collision: the radio heard nothing), an NG, or a radio
// still reporting itself transmitting with no intact echo is no taking.
void NoteFrameRead(const std::uint8_t* frame, int length, bool echo);
// The device poll has read the port: a transmit-off whose word is overdue
// is judged (a radio that has never echoed nor answered anything has taken
// one written a pump period ago; one that does must show it).
void NotePumpTick();
// The radio's port was opened again: a transmit-off written into the port
// before is not known to have been taken, and is owed once more.
void NoteRadioPortOpened();
// True while the radio may be keyed by what we wrote: a key-on went out and
// no transmit-off has been taken since.
bool RadioMayBeKeyed();
// A transmit-off is on the line and the radio's word on it is still due.
bool TransmitOffAwaitingWord();
// Empty unless transmit-offs went to a radio that echoed or answered since
// and it took none: then what it did with them.
std::string TransmitOffRefusal();
// Puts the radio's transmit-off ahead of every frame waiting (one already
// waiting moves to the front); traces "transmit-off sent again".
void SendTransmitOffAgain();
// Forgets the radio's keying (a new main frame).
void ResetTransmitRecord();

// ---- the keying lines ---------------------------------------------------
// Bits of the keying lines that hold the transmitter now (the keying means
// of devices/keying.h, without the CI-V bit).
void NoteLineKeyed(unsigned means, bool keyed);
unsigned KeyedLines();

// ---- the close's hold ----------------------------------------------------
// From the first step of a close nothing keys anew and nothing sends CW.
void HoldTransmitter(bool hold);
bool TransmitterHeld();

// The fault handler's copy of the radio's transmit-off follows the record:
// armed on the open radio port while the radio may be keyed.
void ArmRadioReleaseFromRecord();
