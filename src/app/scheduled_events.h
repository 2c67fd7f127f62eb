// Scheduled frequency changes from "events.txt": for each weekday up to 24
// entries "EVENT n" = "HH:MM frequency" in fixed columns (local time, MHz). At the listed
// minute VFO A is tuned to the frequency, as if it came from outside.
#pragma once
#include <string>

// One-second tick: consults the file once per minute.
void CheckScheduledEvents();

struct ScheduledEvent {
    int hour = 0;
    int minute = 0;
    double mhz = 0;
};
// Hour in characters 1-2, minute in 4-5, a frequency in MHz from character
// 7 on (any separators, text after the number ignored). False when a column
// holds no number or the hour or minute is out of range.
bool ParseScheduledEvent(const std::string& text, ScheduledEvent* out);
