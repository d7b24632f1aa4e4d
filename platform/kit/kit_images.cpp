// kit_load_image, kit_free_image, kit_draw_image, kit_load_and_draw_image: the handle pool.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit_decode.h"
#include "kit_files.h"
#include "kit_internal.h"
#include "kit_picture.h"

namespace {

KitPicture pictures[KitMaxPictures];

// The shop and the church draw the same picture with kit_load_and_draw_image in every frame. The last
// such picture stays built while neither its file nor its "_a" companion changes, so those frames cost a
// look at two files rather than a decode. It holds no handle.
struct RecentPicture {
    KitPicture picture;
    char path_sjis[1024];
    int flag;
    KitFileStamp file;
    KitFileStamp companion;
};
RecentPicture recent;

KitFileStamp companion_stamp(const char* sjis_path) {
    char companion[1024];
    if (kit_companion_path(sjis_path, companion, sizeof companion) != 0) return KitFileStamp{};
    return kit_game_file_stamp(companion);
}

void forget_recent() {
    if (recent.picture.used) kit_picture_release(&recent.picture);
    recent = RecentPicture{};
}

// Likewise the last such picture that was refused for what its files hold: while they stay as they are,
// it is refused again at the cost of that same look, rather than decoded in every frame.
struct RefusedPicture {
    int used;
    char path_sjis[1024];
    int flag;
    KitFileStamp file;
    KitFileStamp companion;
};
RefusedPicture refused;

// Whether a picture refused for this reason is refused again while its files are unchanged: not when it
// was for want of memory, of room among the pictures held or of a free handle, or a failed read.
bool refused_for_its_files(const char* reason) {
    return std::strcmp(reason, "out of memory") != 0 && std::strncmp(reason, "no room left", 12) != 0 &&
           std::strcmp(reason, "read error") != 0;
}

// Failures seen lately, so a picture loaded in every frame reports its failure once, not 60 times a second.
constexpr int RecentFailures = 8;
char recent_failures[RecentFailures][600];
int recent_failure_next;

void log_failure(const char* path_utf8, const char* reason) {
    char line[600];
    std::snprintf(line, sizeof line, "%s: %s", path_utf8, reason);
    for (const char* recent : recent_failures) {
        if (std::strcmp(recent, line) == 0) return;
    }
    std::snprintf(recent_failures[recent_failure_next], sizeof recent_failures[0], "%s", line);
    recent_failure_next = (recent_failure_next + 1) % RecentFailures;
    kit_log("picture %s", line);
}

// The "_a" companion's brightness as alpha: a malloc'd w x h array, or null when there is none or it does
// not fit the picture (logged).
uint8_t* load_companion_alpha(const char* sjis_path, const char* path_utf8, int w, int h) {
    char companion[1024];
    if (kit_companion_path(sjis_path, companion, sizeof companion) != 0) return nullptr;
    unsigned char* bytes = nullptr;
    size_t size = 0;
    const char* reason = "";
    const int read = kit_read_game_file(companion, &bytes, &size, &reason);
    if (read != KitOk) {
        if (read == KitMissing) return nullptr;  // the usual case: no companion
        char why[300];
        std::snprintf(why, sizeof why, "alpha companion unreadable (%s), ignored", reason);
        log_failure(path_utf8, why);
        return nullptr;
    }
    // Of the picture's own size or refused: a larger one is never decoded.
    KitDecoded decoded{};
    const int side = w > h ? w : h;
    int result = kit_decode_picture(bytes, size, side, size_t(w) * h * 4, &decoded, &reason);
    std::free(bytes);
    if (result != KitOk) {
        char why[300];
        std::snprintf(why, sizeof why, "alpha companion ignored: %s", reason);
        log_failure(path_utf8, why);
        return nullptr;
    }
    uint8_t* alpha = nullptr;
    if (decoded.w != w || decoded.h != h) {
        log_failure(path_utf8, "alpha companion of another size, ignored");
    } else {
        alpha = static_cast<uint8_t*>(std::malloc(size_t(w) * h));
        if (alpha != nullptr) {
            for (size_t i = 0; i < size_t(w) * h; ++i) alpha[i] = kit_brightness(decoded.argb[i]);
        }
    }
    kit_decoded_free(&decoded);
    return alpha;
}

// only_flag: KitPictureBothFlags for a picture kept, or the one flag it is drawn with before it is freed.
// *for_its_files (where not null) tells of a failure whether the files alone decided it.
int load(const char* sjis_path, int only_flag, bool* for_its_files = nullptr) {
    bool files_decided = false;
    if (for_its_files == nullptr) for_its_files = &files_decided;
    *for_its_files = false;
    char path_utf8[512];
    if (sjis_path == nullptr) {
        log_failure("(null)", "no path");
        return -1;
    }
    host_sjis_to_utf8(sjis_path, std::strlen(sjis_path), path_utf8, sizeof path_utf8);
    int handle = -1;
    for (int i = 0; i < KitMaxPictures; ++i) {
        if (!pictures[i].used) {
            handle = i;
            break;
        }
    }
    if (handle < 0) {
        log_failure(path_utf8, "too many pictures loaded");
        return -1;
    }
    unsigned char* bytes = nullptr;
    size_t size = 0;
    const char* reason = "";
    if (kit_read_game_file(sjis_path, &bytes, &size, &reason) != KitOk) {
        *for_its_files = refused_for_its_files(reason);
        log_failure(path_utf8, reason);
        return -1;
    }
    KitDecoded decoded{};
    int result = kit_decode_picture(bytes, size, KitMaxPictureSide, KitMaxPictureBytes, &decoded, &reason);
    std::free(bytes);
    if (result != KitOk) {
        *for_its_files = refused_for_its_files(reason);
        log_failure(path_utf8, reason);
        return -1;
    }
    uint8_t* alpha = load_companion_alpha(sjis_path, path_utf8, decoded.w, decoded.h);
    KitPicture& picture = pictures[handle];
    result = kit_picture_build(decoded, alpha, only_flag, &picture, &reason);
    std::free(alpha);
    kit_decoded_free(&decoded);
    if (result != KitOk) {
        *for_its_files = refused_for_its_files(reason);
        log_failure(path_utf8, reason);
        return -1;
    }
    if (kit_observer != nullptr) kit_observer->loaded(handle, sjis_path);
    return handle;
}

}  // namespace

KitPicture* kit_picture_at(int handle) {
    if (handle < 0 || handle >= KitMaxPictures || !pictures[handle].used) return nullptr;
    return &pictures[handle];
}

void kit_free_all_pictures() {
    for (KitPicture& picture : pictures) {
        if (picture.used) kit_picture_release(&picture);
    }
    forget_recent();
    refused = RefusedPicture{};
    std::memset(recent_failures, 0, sizeof recent_failures);
    recent_failure_next = 0;
}

int kit_load_image(const char* path, int /*mode: every way of holding a picture is the same here*/) {
    return load(path, KitPictureBothFlags);
}

int kit_free_image(int handle) {
    KitPicture* picture = kit_picture_at(handle);
    if (picture == nullptr) return -1;
    kit_picture_release(picture);
    return 0;
}

static int draw(int x, int y, int handle, int transparent) {
    const KitPicture* picture = kit_picture_at(handle);
    if (picture == nullptr || !kit.initialised) return -1;
    kit_frame_picture(*picture, x, y, transparent);
    return 0;
}

int kit_draw_image(int x, int y, int handle, int transparent) {
    int result = draw(x, y, handle, transparent);
    if (kit_observer != nullptr) kit_observer->picture(x, y, handle, transparent, result, nullptr);
    return result;
}

int kit_load_and_draw_image(int x, int y, const char* path, int transparent) {
    const int flag = transparent ? 1 : 0;
    const KitFileStamp file = path != nullptr ? kit_game_file_stamp(path) : KitFileStamp{};
    const KitFileStamp companion = path != nullptr ? companion_stamp(path) : KitFileStamp{};
    auto is_the = [&](int used, const char* kept_path, int kept_flag, const KitFileStamp& kept_file,
                      const KitFileStamp& kept_companion) {
        return path != nullptr && used && kept_flag == flag && std::strcmp(kept_path, path) == 0 &&
               kit_same_file_stamp(kept_file, file) && kit_same_file_stamp(kept_companion, companion);
    };
    if (is_the(recent.picture.used, recent.path_sjis, recent.flag, recent.file, recent.companion)) {
        int result = kit.initialised ? 0 : -1;
        if (result == 0) kit_frame_picture(recent.picture, x, y, transparent);
        if (kit_observer != nullptr) kit_observer->picture(x, y, -1, transparent, result, path);
        return result;
    }
    if (is_the(refused.used, refused.path_sjis, refused.flag, refused.file, refused.companion)) {
        if (kit_observer != nullptr) kit_observer->picture(x, y, -1, transparent, -1, path);
        return -1;
    }
    bool for_its_files = false;
    int handle = load(path, flag, &for_its_files);
    int result = draw(x, y, handle, transparent);
    if (kit_observer != nullptr) kit_observer->picture(x, y, handle, transparent, result, path != nullptr ? path : "");
    const bool kept_path_fits = path != nullptr && std::strlen(path) < sizeof recent.path_sjis && file.found;
    if (handle < 0) {
        if (for_its_files && kept_path_fits) {
            refused = RefusedPicture{1, {}, flag, file, companion};
            std::snprintf(refused.path_sjis, sizeof refused.path_sjis, "%s", path);
        }
        return result;
    }
    // The picture leaves the handles and becomes the recent one, drawn first where its step waits.
    kit_frame_settle();
    forget_recent();
    if (kept_path_fits) {
        recent.picture = pictures[handle];
        std::memset(&pictures[handle], 0, sizeof pictures[handle]);
        std::snprintf(recent.path_sjis, sizeof recent.path_sjis, "%s", path);
        recent.flag = flag;
        recent.file = file;
        recent.companion = companion;
    } else {
        kit_free_image(handle);
    }
    return result;
}
