#pragma once

// Local-time conversions go through glibc, which re-reads /etc/localtime on
// every call while TZ is unset: reading a catalogue of 10,000 rows spent
// half its time there. Naming the same zone file makes glibc read it once.
// Call first thing in main, before any thread exists.
void pinLocalTimeZone();
