// State and helpers shared by the kit's own files; not for the game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host.h"
#include "kit.h"

// Limits on what pictures and archive entries may make the kit allocate or spend time on, far above the
// games' own pictures (the largest is 720x480, about a third of a million pixels; all of Gorvane's together
// hold about 10 MiB), so that no set of files can take the memory or the time a game needs.
constexpr int KitMaxPictureSide = 8192;
constexpr size_t KitMaxPicturePixels = size_t{8} << 20;         // one picture, decoded
constexpr size_t KitMaxPictureBytes = KitMaxPicturePixels * 4;  // the same at 4 bytes; also one layer at most
constexpr size_t KitMaxHeldPictureBytes = size_t{128} << 20;    // the layers of all pictures held at once
// A file or an archive entry: the largest picture stored unpacked, with room for its headers.
constexpr size_t KitMaxFileBytes = KitMaxPictureBytes + (size_t{1} << 20);
// Deflate packs at most about 1032 to 1; an entry that claims more is a bomb or lies about its size.
constexpr unsigned KitMaxPackingRatio = 1032;
constexpr int KitMaxJpegScans = HostMaxJpegScans;
constexpr int KitMaxPictures = 1024;
constexpr int KitTextBufferSize = 2048;
constexpr int KitScreenPixels = KitScreenWidth * KitScreenHeight;

// How the kit's own calls fail: KitFailed, or KitMissing for a file or an archive entry that is not there
// (which a caller may pass over), each with the reason for the log in *reason. A call that gives a
// descriptor gives it in place of KitOk.
enum KitResult {
    KitOk = 0,
    KitFailed = -1,
    KitMissing = -2,
};

struct KitState {
    // Set before kit_init.
    int windowed;
    int icon_id;
    char title[256];       // Shift-JIS
    char class_name[256];  // Shift-JIS: the title as it stood at kit_init
    int title_set;
    // Running.
    int initialised;
    int window;
    int instance_lock;
    int closed;
    int focused;
    int minimised;
    char keys[256];
    int draw_target;  // KitDrawTargetBack or KitDrawTargetFront
    int bright_r, bright_g, bright_b;
    int frames_presented;
};

extern KitState kit;

// ---- the two screens -------------------------------------------------------------------------------------
// A present leaves the front buffer's content in the back buffer, which the front shares until either is
// written: only then is it copied, and a clear of the back swaps the two instead. Draw through these.
extern uint16_t* kit_back_buffer;
extern uint16_t* kit_front_buffer;
// Both black, not shared, the front the target: as kit_init leaves them.
void kit_screens_reset();
// The draw target, made ready to be written (whole=true: all of it is about to be overwritten).
uint16_t* kit_target_for_writing(bool whole = false);
// What the window shows now, to repaint it; valid until the next draw, clear or present.
const uint16_t* kit_screen_shown();
// The front buffer with its own copy of what the window shows.
const uint16_t* kit_front_settled();

// ---- the frame's steps (kit_frame.cpp) -----------------------------------------------------------------
// Every clear, picture and text goes through these: drawn at once, or left waiting while the frame so far
// repeats the frame shown (see kit_frame.cpp). The draw bright and target are taken as they stand.
struct KitPicture;
void kit_frame_reset();
void kit_frame_clear();
void kit_frame_picture(const KitPicture& picture, int x, int y, int transparent);
void kit_frame_text(int x, int y, uint16_t colour, const char* sjis, size_t length);
// Draws what waits: afterwards the back screen holds the frame so far.
void kit_frame_settle();
// The back screen is written other than through these: what waits is drawn, and the frame is not taken to
// repeat the next.
void kit_frame_not_whole();
// At a present: true when the frame repeats the one shown, which the back screen then still holds.
bool kit_frame_repeats_shown();
// After a present: the frame becomes the one shown, and the next starts.
void kit_frame_presented();

// ---- log (Log.txt) -----------------------------------------------------------------------------------
// Lines written before the log is opened are kept and written once it is: at the head of a new log (a copy
// that runs), or added to the end of the one there (a copy that ends in kit_init, whose log another copy
// may be writing). A log that cannot be opened or written is said once on standard error.
enum KitLogStart { KitLogNew, KitLogAppend };
void kit_log_open(KitLogStart start);
void kit_log_close();
void kit_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A Shift-JIS text as UTF-8 for the log, cut to fit.
const char* kit_log_text(const char* sjis, char* out, size_t out_size);

// ---- Shift-JIS -----------------------------------------------------------------------------------------
// The longest prefix of s[0..len) that ends on a character boundary.
size_t kit_sjis_cut(const char* s, size_t len);

int kit_instance_key(char* out, size_t out_size);

// ---- events --------------------------------------------------------------------------------------------
void kit_handle_event(const HostEvent& event);

// ---- pictures ------------------------------------------------------------------------------------------
void kit_free_all_pictures();
// The bytes the layers of every picture held take, against KitMaxHeldPictureBytes: take gives 0, or -1
// (and takes nothing) when they would pass it.
int kit_picture_budget_take(size_t bytes);
void kit_picture_budget_give_back(size_t bytes);
size_t kit_picture_budget_left();

// ---- text ----------------------------------------------------------------------------------------------
void kit_text_shutdown();
// Draws length bytes of Shift-JIS text in the default font, once it has been opened, into the draw target.
void kit_text_draw(int x, int y, const char* sjis, size_t length, uint16_t colour);

// ---- drawing -------------------------------------------------------------------------------------------
// The draw bright applied to a 565 colour (only meaningful once kit_set_draw_bright has run).
uint16_t kit_apply_bright(uint16_t colour);
inline bool kit_bright_is_full() { return kit.bright_r == 255 && kit.bright_g == 255 && kit.bright_b == 255; }

// ---- observer ------------------------------------------------------------------------------------------
// Told of every load, draw and present, for a test that inspects what the kit drew; null, and never
// called, in a program.
struct KitObserver {
    // A picture loaded under a handle from the path given.
    void (*loaded)(int handle, const char* path_sjis);
    // path_sjis: the path kit_load_and_draw_image was given ("" for none); null from kit_draw_image.
    void (*picture)(int x, int y, int handle, int transparent, int result, const char* path_sjis);
    // The text as drawn, after the cut: length bytes of Shift-JIS.
    void (*text)(int x, int y, int colour, const char* sjis, size_t length, int result);
    // After the frame went to the window.
    void (*presented)();
};
extern const KitObserver* kit_observer;

// ---- archive lookup ------------------------------------------------------------------------------------
void kit_archive_cache_close();
