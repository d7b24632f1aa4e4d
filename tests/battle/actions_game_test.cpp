// Whole games on the real WinMain: a player who only attacks clears all four battles, one who only
// defends loses the first; the keys each pressed, replayed, give the very same game again.
#include <string>

#include "actions_fixture.h"
#include "kit.h"
#include "kit_record.h"
#include "winbase.h"

namespace {

using Frame = std::vector<Draw>;
using Script = std::vector<std::vector<int>>;

const Draw hub_picture = picture(0, 0, "image\\interval_b.btr");
const Draw hub_arrow_on_next_battle = picture(304, 111, "image\\yazirushi_ue.btr");
const Draw command_menu = picture(472, 328, "image\\コマンド＿基本.btr");
const Draw arrow_on_defend = picture(540, 346, "image\\yazirushi.btr");
const Draw title_picture = picture(0, 0, "image\\opening.btr");
const Draw cleared_picture = picture(0, 0, "image\\CLIAR.btr");
const Draw game_over_picture = picture(0, 0, "image\\GAMEOVER.btr");

constexpr int FrameLimit = 20000;

bool shows(const Frame& frame, const Draw& draw) {
    for (const Draw& each : frame) {
        if (each == draw) return true;
    }
    return false;
}

// Presses Z and releases it, over and over; walks the hub's arrow to the next battle, and a defending
// player walks the menu's arrow to defend first. Stops at the title after the game's last picture.
struct Player {
    bool defends = false;
    Script keys{{}};  // keys[n]: down in frame n + 1
    std::vector<Frame> frames;
    bool game_ended = false;

    std::vector<int> next_keys(const Frame& frame) {
        if (shows(frame, cleared_picture) || shows(frame, game_over_picture)) game_ended = true;
        if (!keys.back().empty()) return {};
        // The reset's black frame: the title then opens with no key down.
        if (game_ended && frame.empty()) return {};
        if (shows(frame, hub_picture) && !shows(frame, hub_arrow_on_next_battle)) return {KeyRight};
        if (defends && shows(frame, command_menu) && !shows(frame, arrow_on_defend)) return {KeyRight};
        return {KeyZ};
    }
};

void play_frame(int frame_number, void* context) {
    Player& player = *static_cast<Player*>(context);
    player.frames.push_back(presented_draws());
    const Frame& frame = player.frames.back();
    if (frame_number >= FrameLimit || (player.game_ended && shows(frame, title_picture))) {
        hold_keys({KeyEsc});
        return;
    }
    player.keys.push_back(player.next_keys(frame));
    hold_keys(player.keys.back());
}

// Indices of the frames that first show each of these texts, in this order; -1 for one not found.
std::vector<int> first_frames_showing(const std::vector<Frame>& frames, const std::vector<Draw>& draws) {
    std::vector<int> found;
    size_t from = 0;
    for (const Draw& draw : draws) {
        int index = -1;
        for (size_t f = from; f < frames.size(); ++f) {
            if (shows(frames[f], draw)) {
                index = static_cast<int>(f);
                from = f + 1;
                break;
            }
        }
        found.push_back(index);
    }
    return found;
}

class WholeGame : public GameFolderTest {
  protected:
    Player play(bool defends) {
        Player player;
        player.defends = defends;
        kit_set_present_hook(play_frame, &player);
        static char command_line[] = "";
        EXPECT_EQ(WinMain(nullptr, nullptr, command_line, SW_SHOW), 0);
        kit_set_present_hook(nullptr, nullptr);
        return player;
    }

    // The player's keys again in a fresh process.
    void expect_replay_gives_the_same_game(const Player& player) {
        TearDown();
        SetUp();
        const GameRun replay = run_game(player.keys, FrameLimit);
        EXPECT_EQ(replay.exit_code, 0);
        ASSERT_EQ(replay.frames.size(), player.frames.size());
        EXPECT_TRUE(replay.frames == player.frames);
    }
};

}  // namespace

TEST_F(WholeGame, AttackingEveryTurnClearsTheGameAndReturnsToTheTitle) {
    const Player player = play(false);
    ASSERT_LT(player.frames.size(), static_cast<size_t>(FrameLimit));
    const std::vector<int> milestones =
        first_frames_showing(player.frames, {text(25, 350, "マモンに勝った"), text(25, 350, "ベルフェゴールに勝った"),
                                             text(25, 350, "アスモデウスに勝った"),
                                             text(25, 350, "アスタロトがあらわれた"), text(475, 225, "ＨＰ　791／791"),
                                             text(25, 350, "アスタロトに勝った"), cleared_picture, title_picture});
    for (size_t i = 0; i < milestones.size(); ++i) EXPECT_NE(milestones[i], -1) << "milestone " << i;
    EXPECT_EQ(first_frames_showing(player.frames, {text(25, 350, "マモンに負けた")}), std::vector<int>{-1});
    // The fourth battle starts the hero with the full HP of the run's first roll; the game ends at a
    // title whose cursor is back at 0.
    EXPECT_EQ(player.frames.back(), (Frame{title_picture, picture(187, 266, "image\\yazirushi.btr")}));
    expect_replay_gives_the_same_game(player);
}

TEST_F(WholeGame, DefendingEveryTurnLosesTheFirstBattle) {
    const Player player = play(true);
    ASSERT_LT(player.frames.size(), static_cast<size_t>(FrameLimit));
    const std::vector<int> milestones = first_frames_showing(
        player.frames, {text(25, 350, "防御した"), text(25, 350, "マモンに負けた"), game_over_picture, title_picture});
    for (size_t i = 0; i < milestones.size(); ++i) EXPECT_NE(milestones[i], -1) << "milestone " << i;
    EXPECT_EQ(first_frames_showing(player.frames, {text(25, 350, "マモンに勝った")}), std::vector<int>{-1});
    expect_replay_gives_the_same_game(player);
}
