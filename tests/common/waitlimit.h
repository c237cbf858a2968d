#pragma once
// How long a test waits for what the program does between events (a timer's
// next step, a worker thread): far longer than any load makes it take, there
// only to stop a test that would otherwise hang.
constexpr int kWaitLimitMs = 120000;
