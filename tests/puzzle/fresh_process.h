// Code under test run in a child process of its own, its gtest failures reported by the test that ran it.
#pragma once

#include <functional>

// Forks; the child runs `run` and ends, never returning into the test program. Each failure the child finds is
// reported here at its file and line; a child that dies of a signal, or leaks memory under the sanitizer, is a
// failure too. Returns what `run` returned in the child, or -1 when the child did not finish.
int run_in_fresh_process(const std::function<int()>& run);
