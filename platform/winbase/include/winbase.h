// What both programs get from the OS and the C runtime: the Windows base types of their signatures,
// the WinMain entry, Sleep, and the original C runtime's rand generator.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

#define WINAPI
#define CALLBACK
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Each program defines it; winbase's main calls it with the program's instance, a null previous
// instance, an empty command line and SW_SHOW, and ends the process with its result.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command);

// The instance handle main passed to WinMain.
HINSTANCE winbase_instance();

void Sleep(DWORD milliseconds);
// Tests replace the real wait (null puts it back).
void winbase_set_sleep_function(void (*sleep_function)(DWORD milliseconds));

// The original C runtime's rand: state = state * 214013 + 2531011, result bits 16 to 30 (0 to 32767),
// start state 1, one state per process.
constexpr int CRT_RAND_MAX = 32767;
int crt_rand();
void crt_srand(unsigned seed);
