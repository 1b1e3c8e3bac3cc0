/*
 * Checks that undo, clear and draft restore leave a mask canvas with the right bytes. Whole
 * sessions are played on one canvas, undos included, while a small model works out which steps
 * survive; a second canvas draws just those, and both buffers must match. A clear is an entry in
 * the history like a stroke, so undo can take it back. A restored draft lies beneath the history
 * as a baseline until a clear covers it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Trace.h"
#include "tests/editor/MaskCanvasFixture.h"

using namespace mask_test;

namespace {

// One step of a user's session: a paint or erase stroke, a clear, or an undo.
struct Step {
    char kind;  // 'p' paint, 'e' erase, 'c' clear, 'u' undo
    Points points;
};

Step paint(Points p) { return {'p', std::move(p)}; }
Step erase(Points p) { return {'e', std::move(p)}; }
const Step kClear{'c', {}};
const Step kUndo{'u', {}};

void perform(CanvasRig& rig, const Step& step) {
    switch (step.kind) {
    case 'p': rig.stroke(step.points); break;
    case 'e': rig.stroke(step.points, true); break;
    case 'c': rig.canvas->maskClear(); break;
    case 'u': rig.canvas->maskUndo(); break;
    }
}

// What the session keeps once its undos have taken entries off the end.
std::vector<Step> keptSteps(const std::vector<Step>& session) {
    std::vector<Step> kept;
    for (const Step& step : session) {
        if (step.kind == 'u') {
            if (!kept.empty()) kept.pop_back();
        } else if (step.kind != 'c' || (kept.empty() ? true : kept.back().kind != 'c')) {
            kept.push_back(step);
        }
    }
    return kept;
}

struct UndoCase {
    const char* name;
    std::vector<Step> session;
};

class MaskCanvasUndo : public testing::TestWithParam<UndoCase> {};

// The second canvas never undoes anything, so a difference points to the rebuilding done by undo:
// a wrong order, a lost erase mark or a stale checkpoint.
TEST_P(MaskCanvasUndo, GivesTheBufferOfTheKeptStrokesDrawnLive) {
    CanvasRig session;
    for (const Step& step : GetParam().session) perform(session, step);
    CanvasRig replayed;
    for (const Step& step : keptSteps(GetParam().session)) perform(replayed, step);
    EXPECT_EQ(session.buffer(), replayed.buffer());
    // The engine receives what the canvas holds.
    session.canvas->waitUntilIdle();
    // The engine has a copy to compare only after at least one push, and the wait above makes sure
    // the last one has arrived.
    if (!session.engine.pushes().empty()) EXPECT_EQ(session.engine.engineCopy(1), session.buffer());
}

// These shapes cross at (32, 40): the ring encloses that point, the bar and the cross run through
// it and the dot covers it. Paint, fill and erase thus act on the same pixels, where the order of
// replay shows.
const Points kRing = ring({32, 40}, 18);
const Points kBar = line({4, 40}, {60, 40});
const Points kCross = line({32, 10}, {32, 70});
const Points kDot = line({32, 40}, {34, 41}, 2);

// A long session: more entries than the replay keeps checkpoints for, undone across them.
std::vector<Step> longSession() {
    std::vector<Step> steps;
    for (int i = 0; i < 30; ++i) {
        // y steps by 7 and wraps at 68, staying between 6 and 73, so later strokes overlap earlier
        // ones. The first ring, at y = 6 with radius 9, reaches past the top edge.
        const double y = 6 + (i * 7) % 68;
        if (i % 6 == 5)
            steps.push_back(erase(line({10, y}, {54, y + 4})));
        else if (i % 11 == 10)
            steps.push_back(kClear);
        else
            steps.push_back(paint(i % 4 == 0 ? ring({32, y}, 9.0 + i % 5) : line({4, y}, {60, y + 3})));
        // Three undos follow steps 8, 17 and 26, so new strokes continue from a shortened history.
        if (i % 9 == 8) steps.insert(steps.end(), {kUndo, kUndo, kUndo});
    }
    // In the model 30 steps less 9 undos leave 21 entries, and these 12 take it down to 9: steps 0
    // to 5 and 9 to 11, with the clear of step 10 among them. The cross then has to land on a
    // buffer rebuilt from those.
    for (int i = 0; i < 12; ++i) steps.push_back(kUndo);
    steps.push_back(paint(kCross));
    return steps;
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores. UndoEverything has one undo more than entries, which covers the empty history.
INSTANTIATE_TEST_SUITE_P(
    Sessions, MaskCanvasUndo,
    testing::Values(UndoCase{"PaintPaintUndo", {paint(kBar), paint(kCross), kUndo}},
                    UndoCase{"PaintEraseUndoAfterPaint", {paint(kRing), erase(kBar), paint(kDot), kUndo}},
                    UndoCase{"EraseOutsideLoopThenPaint", {paint(kBar), erase(kCross), paint(kRing), kUndo}},
                    UndoCase{"ClearThenUndoBringsStrokesBack", {paint(kRing), erase(kDot), kClear, kUndo}},
                    UndoCase{"StrokesAfterClear", {paint(kRing), kClear, paint(kBar), erase(kDot), paint(kCross), kUndo}},
                    UndoCase{"DoubleClearIsOneMarker", {paint(kBar), kClear, kClear, kUndo}},
                    UndoCase{"UndoEverything", {paint(kRing), erase(kCross), kUndo, kUndo, kUndo}},
                    UndoCase{"LoopAfterErasedHole", {paint(kRing), erase(kDot), paint(kBar), erase(kCross), kUndo, kUndo}},
                    UndoCase{"LongSessionAcrossCheckpoints", longSession()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskCanvasClear, AddsOneMarkerAndDoesNothingOnAnUntouchedSlot) {
    CanvasRig rig;
    rig.canvas->setBitmapMask(2);
    rig.canvas->maskClear();  // no strokes, but the fresh slot shows its (empty) overlay
    rig.canvas->maskClear();
    EXPECT_EQ(rig.canvas->maskPoints(2).size(), 1u);
    EXPECT_FALSE(rig.canvas->hasMaskOverlay());
    // This removes the marker, but with no strokes to restore the overlay stays away, which is why
    // the clear further down finds nothing to do.
    rig.canvas->maskUndo();
    rig.canvas->maskUndo();  // an empty list: nothing
    rig.canvas->maskClear();  // no strokes and no overlay: nothing
    EXPECT_TRUE(rig.canvas->maskPoints(2).empty());
}

TEST(MaskCanvasClear, ClearOfTheCanvasFreesEveryEntryAndResetsTheEngine) {
    CanvasRig rig;
    rig.stroke(kBar);
    rig.canvas->setBitmapMask(2);
    rig.stroke(kBar);
    // Makes sure there was a buffer to free; otherwise the null checks below would pass without
    // the clear doing anything.
    ASSERT_NE(rig.table.buffer(1), nullptr);
    rig.canvas->clear();
    rig.canvas->waitUntilIdle();
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(rig.canvas->maskDatas()[slot], nullptr) << slot;
    EXPECT_TRUE(rig.canvas->maskPoints(1).empty());
    EXPECT_EQ(rig.engine.resets(), 1);
    EXPECT_TRUE(rig.canvas->getBrushMode());
    EXPECT_FALSE(rig.canvas->beginStroke({10, 10}));  // no context any more
}

// ---- Draft restore -----------------------------------------------------------------------

QByteArray maskBytes(const CanvasRig& rig, uint8_t value, qsizetype extra = 0) {
    return QByteArray(static_cast<qsizetype>(rig.bytes()) + extra, static_cast<char>(value));
}

TEST(MaskCanvasDraft, RestoresBaselineThatUndoReturnsToUntilAClear) {
    CanvasRig rig;
    QByteArray draft = maskBytes(rig, 0);
    draft[10 * rig.width + 10] = static_cast<char>(254);
    // The position in the list is the slot, so the filled entry goes to slot 2. Its single painted
    // pixel at (10, 10) lies away from the bar at y = 40 and shows whether the baseline survives.
    rig.canvas->setBitMapMaskFroDraft({QByteArray(), QByteArray(), draft, QByteArray(), QByteArray(), QByteArray()});
    rig.canvas->setBitmapMask(2);
    const Bytes restored = rig.buffer(2);
    EXPECT_EQ(restored[10 * rig.width + 10], 254);
    rig.canvas->maskUndo();  // nothing recorded: nothing happens
    EXPECT_EQ(rig.buffer(2), restored);

    rig.stroke(kBar);
    rig.canvas->maskUndo();
    EXPECT_EQ(rig.buffer(2), restored);

    rig.canvas->maskClear();
    rig.stroke(kCross);
    rig.canvas->maskUndo();  // back to the clear, not to the draft
    // Replay starts from the last clear, which hides the baseline: the pixel at (10, 10) must not
    // return.
    EXPECT_EQ(rig.buffer(2), Bytes(rig.bytes(), 0));
    rig.canvas->waitUntilIdle();
    EXPECT_EQ(rig.engine.engineCopy(2), Bytes(rig.bytes(), 0));
}

TEST(MaskCanvasDraft, RefusesEntriesOfTheWrongLengthWithATrace) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    CanvasRig rig;
    const QByteArray shorter = maskBytes(rig, 254, -1);
    const QByteArray longer = maskBytes(rig, 254, 5);
    // The length has to match exactly: one byte less and five more are both refused, neither
    // padded nor cut. The empty entry for slot 3 counts as no mask and leaves no refusal.
    rig.canvas->setBitMapMaskFroDraft({maskBytes(rig, 254), shorter, longer, QByteArray()});
    // Waiting before the sink is removed lets queued work finish while its traces are still
    // collected.
    rig.canvas->waitUntilIdle();
    platform::Trace::setSink({});

    EXPECT_NE(rig.table.buffer(0), nullptr) << "slot 0 takes its entry; the compositions ignore it";
    EXPECT_EQ(rig.buffer(1), Bytes(rig.bytes(), 0)) << "the fixture's own empty buffer, untouched";
    EXPECT_EQ(rig.table.buffer(2), nullptr);
    EXPECT_TRUE(rig.table.baseline(1).isEmpty());
    EXPECT_TRUE(rig.table.baseline(2).isEmpty());
    const auto pushes = rig.engine.pushes();
    // Only the accepted entry reaches the engine; a refused one causes no push, not even of an
    // empty mask.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].slot, 0);
    int refusals = 0;
    for (const auto& l : lines) refusals += l.find("expected: not used") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    const std::string expected = "draft mask 1 holds " + std::to_string(rig.bytes() - 1) + " bytes";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(expected) != std::string::npos; }));
}

}  // namespace
