#include "play/track_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <unordered_map>

#include "maps/track_map.h"
#include "play/input.h"
#include "play/motion.h"
#include "play/water.h"
#include "render/camera.h"
#include "shell/timers.h"

namespace {

// What the player expects of the ball, from how it has seen it move: forward by speed each
// step, sideways by a damped sideways speed, and a jump that lasts 53 steps with no fall.
struct Ball {
    fixed x = itofix(1), z = 0;
    float speed = 0.0f, lspeed = 0.0f;
    int jump_left = 0;  // steps left in the jump; 0 while rolling
    int tick = 0;
};

constexpr int JUMP_STEPS = 53;

void expect_step(Ball &b)
{
    b.z += ftofix(b.speed);
    b.lspeed = static_cast<float>(b.lspeed - b.lspeed * (b.jump_left > 0 ? 0.1 : 0.2));
    b.x += ftofix(b.lspeed);
    if (b.jump_left > 0) b.jump_left--;
}

bool tile_at(fixed x, fixed z) { return map_cell(row_at(z), column_at(x)) != 0; }

// Over a tile, and not within `margin` of water along or across the track.
bool safe_at(fixed x, fixed z, fixed margin)
{
    return tile_at(x, z) && tile_at(x - margin, z) && tile_at(x + margin, z) &&
           tile_at(x, z - margin) && tile_at(x, z + margin);
}

enum class Outcome { rolling, fell, finished };

// One frame as the game runs it, as the player expects it to go.
Outcome expect_frame(Ball &b, HeldKeys k, int ticks_per_frame, fixed margin)
{
    if (k.space && b.jump_left == 0) b.jump_left = JUMP_STEPS;
    const fixed x = b.x, z = b.z;  // the cell tested this frame is the one under the old position
    b.tick += ticks_per_frame;
    for (int i = 0; i <= b.tick; i++) {
        b.tick--;
        expect_step(b);
    }
    if (k.left) b.lspeed = static_cast<float>(b.lspeed - 0.1);
    if (k.right) b.lspeed = static_cast<float>(b.lspeed + 0.1);
    if (b.jump_left == 0) {
        if (k.up) b.speed = static_cast<float>(b.speed + 0.01);
        if (k.down) b.speed = static_cast<float>(b.speed - 0.01);
    }
    if (b.jump_left == 0 && !safe_at(x, z, margin)) return Outcome::fell;
    if (row_at(z) > level_size - 2) return Outcome::finished;
    return Outcome::rolling;
}

HeldKeys keys_from_code(int code)
{
    HeldKeys k;
    k.left = code & 1;
    k.right = code & 2;
    k.up = code & 4;
    k.down = code & 8;
    k.space = code & 16;
    return k;
}

}  // namespace

std::string track_rows_around(int row, int before, int after)
{
    std::ostringstream out;
    for (int r = std::max(0, row - before); r <= row + after && r < level_size + 3; r++) {
        out << (r == row ? "> " : "  ") << r << '\t';
        for (int c = 0; c < TRACK_WIDTH; c++) out << (map_cell(r, c) ? '#' : '.');
        out << '\n';
    }
    return out.str();
}

// A breadth-first search over frames. Forward speed follows a simple rule: speed up to the
// cruising speed and hold it there (no speed change while in the air). What is searched is the
// steering and when to jump. Plans whose forward speed, place across the track (half a unit),
// sideways speed (0.2) and jump phase (8 steps) fall in the same box are taken as one: the one
// furthest along the track, then the one nearest the middle of the box, is kept. Once cruising,
// that is a thousand or two a frame.
std::vector<HeldKeys> plan_run(const PlayerOptions &options, std::string *why, std::vector<int> *hard_rows)
{
    constexpr float X_BOXES = 2.0f, L_BOXES = 5.0f;
    constexpr int JUMP_BOX = 8;
    const fixed margin = ftofix(options.margin);

    struct Step {  // how a plan got to a state: the state it came from and the keys held
        std::uint32_t parent : 24;
        std::uint32_t keys : 8;
    };
    std::vector<std::vector<Step>> history;
    std::vector<Ball> layer{Ball{}};
    std::vector<Ball> next_layer;
    std::vector<Step> next_steps;
    std::vector<float> off_centre;
    std::unordered_map<long, int> box_index;
    std::map<int, int> states_by_row;  // fewest states kept while they were on a row
    int reached = 2;

    auto plan_to = [&](int parent, int keys) {
        std::vector<HeldKeys> plan{keys_from_code(keys)};
        for (int l = static_cast<int>(history.size()) - 1; l >= 0; l--) {
            plan.push_back(keys_from_code(history[l][parent].keys));
            parent = history[l][parent].parent;
        }
        std::reverse(plan.begin(), plan.end());
        if (hard_rows) {
            std::vector<std::pair<int, int>> rows;
            for (const auto &[row, count] : states_by_row)
                if (row >= 20) rows.emplace_back(row, count);
            std::stable_sort(rows.begin(), rows.end(), [](auto x, auto y) { return x.second < y.second; });
            for (size_t r = 0; r < rows.size() && r < 10; r++) hard_rows->push_back(rows[r].first);
        }
        return plan;
    };

    for (int t = 0; t < 100000; t++) {
        next_layer.clear();
        next_steps.clear();
        off_centre.clear();
        box_index.clear();
        for (int i = 0; i < static_cast<int>(layer.size()); i++) {
            const Ball &ball = layer[i];
            const bool rolling = ball.jump_left == 0;
            for (int choice = 0; choice < (rolling ? 6 : 3); choice++) {
                HeldKeys k;
                k.left = choice % 3 == 1;
                k.right = choice % 3 == 2;
                k.space = choice >= 3;
                k.up = rolling && ball.speed < options.cruise_speed - 0.005f;
                k.down = rolling && ball.speed > options.cruise_speed + 0.005f;
                const int code = k.left | k.right << 1 | k.up << 2 | k.down << 3 | k.space << 4;
                Ball b = ball;
                const Outcome outcome = expect_frame(b, k, options.ticks_per_frame, margin);
                if (outcome == Outcome::fell) continue;
                if (outcome == Outcome::finished) return plan_to(i, code);

                const float x_place = fixtof(b.x) * X_BOXES, l_place = b.lspeed * L_BOXES;
                const long x_box = std::clamp(static_cast<long>(std::floor(x_place)) + 100, 0L, 200L);
                const long l_box = std::clamp(std::lround(l_place) + 20, 0L, 40L);
                const long speed_box = std::clamp(std::lround(b.speed * 100.0f), 0L, 127L);
                const long box = ((x_box * 41 + l_box) * 64 + (b.jump_left + JUMP_BOX - 1) / JUMP_BOX) * 128 + speed_box;
                const float off = std::fabs(x_place - std::floor(x_place) - 0.5f) + std::fabs(l_place - std::lround(l_place));
                const Step step{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(code)};
                auto [place, added] = box_index.try_emplace(box, static_cast<int>(next_layer.size()));
                if (added) {
                    next_layer.push_back(b);
                    next_steps.push_back(step);
                    off_centre.push_back(off);
                } else if (b.z > next_layer[place->second].z ||
                           (b.z == next_layer[place->second].z && off < off_centre[place->second])) {
                    next_layer[place->second] = b;
                    next_steps[place->second] = step;
                    off_centre[place->second] = off;
                }
            }
        }
        if (next_layer.empty()) {
            if (why) {
                std::ostringstream out;
                out << "no plan gets past row " << reached << " (frame " << t << ", cruising at "
                    << options.cruise_speed << "); the track there:\n"
                    << track_rows_around(reached, 8, 10);
                *why = out.str();
            }
            return {};
        }
        // Plans left far behind (jumping on the spot, say) are given up.
        fixed lead = next_layer.front().z;
        for (const Ball &b : next_layer) lead = std::max(lead, b.z);
        int kept = 0;
        for (size_t n = 0; n < next_layer.size(); n++) {
            if (next_layer[n].z < lead - itofix(options.behind)) continue;
            next_layer[kept] = next_layer[n];
            next_steps[kept++] = next_steps[n];
        }
        next_layer.resize(kept);
        next_steps.resize(kept);
        const int row = row_at(lead);
        reached = std::max(reached, row);
        const int count = static_cast<int>(next_layer.size());
        auto seen = states_by_row.try_emplace(row, count).first;
        seen->second = std::min(seen->second, count);
        history.push_back(next_steps);
        std::swap(layer, next_layer);
    }
    if (why) *why = "no plan finished in 100000 frames";
    return {};
}

PlayResult play_track(const PlayerOptions &options)
{
    PlayResult result;
    std::string why;
    const std::vector<HeldKeys> plan = plan_run(options, &why, &result.hard_rows);
    if (plan.empty()) {
        result.report = why;
        return result;
    }

    init_world(level_size);
    speed = lspeed = 0.0f;
    frame = 0.0f;
    jump_state = ball_y = 0;
    y_speed = 8.0f;
    tick = 0;
    clear_keybuf();

    for (const HeldKeys &k : plan) {
        key[KEY_LEFT] = k.left;
        key[KEY_RIGHT] = k.right;
        key[KEY_UP] = k.up;
        key[KEY_DOWN] = k.down;
        key[KEY_SPACE] = k.space;

        // The frame loop, less the drawing.
        if (key[KEY_SPACE] && jump_state == 0) {
            jump_state = 1;
            result.jumps++;
        }
        update_world();
        tick.fetch_add(options.ticks_per_frame);
        move_ball();
        process_input();
        result.frames++;
        result.speeds.push_back(speed);
        result.rows.push_back(ymap);
        if (map_cell(ymap, xmap) == 0 && jump_state == 0) {
            result.fell = true;
            result.fall_row = ymap;
            result.fall_col = xmap;
            std::ostringstream out;
            out << "the ball fell in at row " << ymap << ", column " << xmap << " on frame " << result.frames
                << " (speed " << speed << ", sideways " << lspeed << ")\n"
                << track_rows_around(ymap, 6, 3);
            result.report = out.str();
            break;
        }
        test_col(nullptr, nullptr);
        if (ymap > level_size - 2) {
            result.finished = true;
            break;
        }
    }
    for (int held : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE}) key[held] = 0;

    if (!result.fell && !result.finished) result.report = "the plan ran out before the end of the track";
    return result;
}

std::string speed_profile(const PlayResult &result, int stride)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    size_t i = 0;
    while (i < result.rows.size()) {
        const int first = result.rows[i] / stride * stride;
        float low = result.speeds[i], high = low;
        double sum = 0;
        size_t n = 0;
        for (; i < result.rows.size() && result.rows[i] / stride * stride == first; i++, n++) {
            low = std::min(low, result.speeds[i]);
            high = std::max(high, result.speeds[i]);
            sum += result.speeds[i];
        }
        out << "rows " << first << "-" << first + stride - 1 << ": speed " << low << " to " << high
            << ", mean " << sum / n << " (" << n << " frames)\n";
    }
    return out.str();
}
