/*
 * Steps a small world frame by frame and checks the order and timing its instances can rely on.
 * Most of the helper kinds write short words into a log that the fixture hands to the world as its
 * context, and the tests compare that log or the instances' own fields after a known number of
 * frames. Creation, destruction and deactivation are tried in the middle of frames and loops,
 * where counts and references are easiest to get wrong. The sizes and boxes behind the expected
 * figures come from the two sprites of the fixture header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace rt::testing {
namespace {

using Log = std::vector<std::string>;
Log& log_of(const Instance& i) {
    // The cast is unchecked, so a kind that logs may run only in a world whose context has been
    // set to a Log.
    return *static_cast<Log*>(i.world().context());
}

/// Notes its first timer and its steps; its timer is started at creation.
class Probe : public Kind<Probe, Instance> {
  public:
    Timer first{this, 1, &Probe::ring};
    int length = 1;
    void on_create() override {
        sprite = s_block;
        // This runs inside create, so a length set on the returned probe comes too late for it; a
        // test that wants another length starts the timer again.
        first.start(length);
    }
    void ring() { log_of(*this).push_back("timer"); }
    void step() override { log_of(*this).push_back("step"); }
};

enum class Phase { reply, begin, timer, step, end, draw };

/// Makes a probe in one phase of its first frame.
class Maker : public Kind<Maker, Instance> {
  public:
    Phase phase = Phase::step;
    // The phases come round in each frame, and this holds the maker to a single probe.
    bool made = false;
    // Started at one, this rings in the maker's first frame, which gives the timer phase its
    // chance to make the probe.
    Timer now{this, 0, &Maker::make_in_timer};
    void on_create() override { now.start(1); }
    void make() {
        if (made) return;
        made = true;
        world().create<Probe>(0, 0);
    }
    void make_in_timer() {
        if (phase == Phase::timer) make();
    }
    void on_reply(const Reply&) override {
        if (phase == Phase::reply) make();
    }
    void step_begin() override {
        if (phase == Phase::begin) make();
    }
    void step() override {
        if (phase == Phase::step) make();
    }
    void step_end() override {
        if (phase == Phase::end) make();
    }
    void draw(Painter&) override {
        if (phase == Phase::draw) make();
    }
};

class WorldTest : public ::testing::Test, public TinyWorld {
  protected:
    Log log;
    void SetUp() override { world.set_context(&log); }
};

TEST_F(WorldTest, ATimerSetToOneAtCreationRunsBeforeTheFirstMainStepWhicheverPhaseMadeIt) {
    for (Phase phase : {Phase::reply, Phase::begin, Phase::timer, Phase::step, Phase::end, Phase::draw}) {
        SCOPED_TRACE(static_cast<int>(phase));
        log.clear();
        world.create<Maker>(0, 0).phase = phase;
        // Without a waiting reply on_reply would not be called, and the reply case would make no
        // probe.
        world.post_reply({});
        // Four frames leave room for a probe made late in a frame, at its end or while drawing, to
        // have its timer and step in a later one.
        run_frames(4);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "timer");
        EXPECT_EQ(log[1], "step");
        for (auto& m : world.each<Maker>()) m.destroy();
        for (auto& p : world.each<Probe>()) p.destroy();
    }
}

TEST_F(WorldTest, TimersRunOutAfterTheirWholeFramesAndZeroOrLessNeverRuns) {
    struct Case {
        double length;
        int frames_until_ring;  // 0: never
    };
    // Lengths lose their fraction: 2.7 rings in the second frame, and 0.5 becomes 0 and never
    // rings.
    for (auto [length, frames] : {Case{1, 1}, {3, 3}, {2.7, 2}, {0, 0}, {-1, 0}, {0.5, 0}}) {
        SCOPED_TRACE(length);
        Probe& p = world.create<Probe>(0, 0);
        p.first.start(length);
        log.clear();
        int rang_at = 0;
        for (int f = 1; f <= 5; ++f) {
            run_frames(1);
            // The log is not cleared between frames, so the test on rang_at keeps the first ring
            // from being overwritten by later frames.
            if (rang_at == 0 && std::find(log.begin(), log.end(), "timer") != log.end()) rang_at = f;
        }
        EXPECT_EQ(rang_at, frames);
        p.destroy();
    }
}

/// Destroys itself in its step and goes on using its fields.
class SelfDestroyer : public Kind<SelfDestroyer, Instance> {
  public:
    int count_while_destroying = -1, count_after = -1;
    double after = 0;
    void step() override {
        destroy();
        count_after = world().count<SelfDestroyer>();
        // Reading and writing fields after destroy() is the point here: the object must outlive
        // its own handler.
        after = x + 1;
    }
    void on_destroy() override { count_while_destroying = world().count<SelfDestroyer>(); }
};

TEST_F(WorldTest, AnInstanceCountsUntilItsDestructionHandlerHasEndedAndItsHandlerGoesOnSafely) {
    SelfDestroyer& s = world.create<SelfDestroyer>(5, 0);
    // The reference is what gets asked after the frame, since s may then no longer be read.
    Ref<SelfDestroyer> ref = s;
    run_frames(1);
    // The memory stays until the frame is over, and then the reference reads as empty.
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.count<SelfDestroyer>(), 0);
}

TEST_F(WorldTest, DestructionCountsAreTakenAtTheRightMoments) {
    struct Watcher : Kind<Watcher, Instance> {
        int during = -1, after = -1;
        Ref<SelfDestroyer> target;
        void step() override {
            if (!target) return;
            SelfDestroyer& s = *target;
            s.destroy();
            // The target's handler has already run inside destroy(), so its count can be read at
            // once, while the memory is still there.
            during = s.count_while_destroying;
            after = world().count<SelfDestroyer>();
        }
    };
    Watcher& w = world.create<Watcher>(0, 0);
    w.target = world.create<SelfDestroyer>(0, 0);
    run_frames(1);
    // The dying instance still counts itself during on_destroy, giving 1, and has left the count
    // by the time destroy() returns, giving 0.
    EXPECT_EQ(w.during, 1);
    EXPECT_EQ(w.after, 0);
}

class Attack : public Kind<Attack, Instance> {
  public:
    // Nothing but the parameter type of the handler says which kind the touch is with.
    Touch hits{this, &Attack::on_enemy};
    void on_create() override { sprite = s_block; }
    void on_enemy(Instance&) { log_of(*this).push_back("attack"); }
};

class Enemy : public Kind<Enemy, Instance> {
  public:
    Touch hurt{this, &Enemy::on_attack};
    void on_create() override { sprite = s_block; }
    // This puts the enemy's handler ahead of the attack's, although the test creates the attack
    // first.
    int touch_order() const override { return -1; }
    void on_attack(Attack& a) {
        log_of(*this).push_back("enemy");
        // The attack is destroyed before its own handler has had its turn, yet that handler must
        // still be called.
        a.destroy();
    }
};

TEST_F(WorldTest, BothSidesOfATouchHearOfItEvenWhenTheFirstDestroysTheOtherAndTheEnemyGoesFirst) {
    world.create<Attack>(4, 4);
    world.create<Enemy>(0, 0);
    run_frames(1);
    EXPECT_EQ(log, (Log{"enemy", "attack"}));
    EXPECT_EQ(world.count<Attack>(), 0);
}

TEST_F(WorldTest, BoxesThatOnlyShareAnEdgeDoNotTouch) {
    // A box's right edge is its last pixel plus one, so the enemy covers 0 to 16 and the attack 16
    // to 32: they meet at 16 without overlapping.
    world.create<Attack>(16, 0);
    world.create<Enemy>(0, 0);
    run_frames(1);
    EXPECT_TRUE(log.empty());
}

class Keeper : public Kind<Keeper, Instance> {
  public:
    void on_create() override { persistent = true; }
    void on_scene_start() override { log_of(*this).push_back("keeper start"); }
    void on_scene_end() override { log_of(*this).push_back("keeper end"); }
};

class Local : public Kind<Local, Instance> {
  public:
    void on_destroy() override { log_of(*this).push_back("local destroyed"); }
    void on_scene_end() override { log_of(*this).push_back("local end"); }
};

TEST_F(WorldTest, TheEndOfASceneCleansUpWithoutDestructionHandlersAndKeepsThePersistent) {
    constexpr Scene first{0}, second{1};
    world.add_scene(first, [](World& w) { w.create<Local>(0, 0); });
    world.add_scene(second, [](World&) {});
    world.create<Keeper>(0, 0);
    world.start_scene(first);
    // Drops whatever the first scene's start logged, so that only the change of scene is compared.
    log.clear();
    world.goto_scene(second);
    run_frames(1);
    EXPECT_EQ(world.scene(), second);
    // "local destroyed" must be missing: the local instance hears of the scene's end but its
    // on_destroy is not run.
    EXPECT_EQ(log, (Log{"keeper end", "local end", "keeper start"}));
    EXPECT_EQ(world.count<Local>(), 0);
    EXPECT_EQ(world.count<Keeper>(), 1);
}

TEST_F(WorldTest, FamiliesHoldTheirChildrenAndLoopsSurviveCreationAndDestruction) {
    struct Parent : Kind<Parent, Instance> {};
    struct Child : Kind<Child, Parent> {};
    for (int i = 0; i < 3; ++i) world.create<Child>(0, 0);
    world.create<Parent>(0, 0);
    // A family counts its derived kinds too: three children and one plain parent.
    EXPECT_EQ(world.count<Parent>(), 4);
    EXPECT_EQ(world.count<Child>(), 3);
    int visited = 0;
    for (Parent& p : world.each<Parent>()) {
        ++visited;
        p.destroy();
        world.create<Child>(0, 0);
    }
    // The four children made in the loop join the same family but are not visited, or the loop
    // would never end.
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(world.count<Child>(), 4);
}

TEST_F(WorldTest, ALoopSurvivesTheFirstInstancesOfKindsNeverSeenBefore) {
    // Kinds get their numbers when first used, so a loop's body can make the first instance of
    // a kind whose family the world has never held: the families grow under the loop.
    struct Walker : Kind<Walker, Instance> {};
    for (int i = 0; i < 3; ++i) world.create<Walker>(0, 0);
    int visited = 0;
    for (Walker& w : world.each<Walker>()) {
        ++visited;
        // The chain makes one creation open four new families at once. The kinds are new in the
        // first turn only; later turns meet them already known.
        struct Fresh1 : Kind<Fresh1, Instance> {};
        struct Fresh2 : Kind<Fresh2, Fresh1> {};
        struct Fresh3 : Kind<Fresh3, Fresh2> {};
        struct Fresh4 : Kind<Fresh4, Fresh3> {};
        world.create<Fresh4>(0, 0);
        // Asking for the family of a kind never made grows the families as well.
        struct Unmade : Kind<Unmade, Instance> {};
        EXPECT_EQ(world.count<Unmade>(), 0);
        w.destroy();
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(world.count<Walker>(), 0);
}

TEST_F(WorldTest, DeactivatedInstancesAreNeitherRunNorCounted) {
    Probe& p = world.create<Probe>(0, 0);
    p.first.start(2);
    world.deactivate<Probe>();
    EXPECT_EQ(world.count<Probe>(), 0);
    EXPECT_EQ(world.find<Probe>(), nullptr);
    run_frames(3);
    EXPECT_TRUE(log.empty());
    world.activate<Probe>();
    run_frames(2);
    // The timer stood still while the probe was inactive: its two frames are counted from the
    // activation, so the first frame back has a step alone.
    EXPECT_EQ(log, (Log{"step", "timer", "step"}));
}

TEST_F(WorldTest, CountsAndSearchesFollowDeathsAndDeactivationsWithinAFrame) {
    struct Parent : Kind<Parent, Instance> {};
    struct Child : Kind<Child, Parent> {};
    std::vector<Child*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(&world.create<Child>(100.0 * i, 0));
        // These kinds set no sprite of their own, and the search by box below needs one. At 100
        // pixels apart the 16-pixel boxes cannot overlap.
        made.back()->sprite = s_block;
    }
    auto counts = [&] { return std::pair{world.count<Child>(), world.count<Parent>()}; };

    // The dead at the head of a family are passed over, before the sweep and after it.
    made[0]->destroy();
    made[1]->destroy();
    made[1]->destroy();  // ending twice counts once
    EXPECT_EQ(counts(), (std::pair{2, 2}));
    EXPECT_EQ(world.find<Parent>(), made[2]);
    EXPECT_EQ(world.meeting<Child>(made[3]->box()), made[3]);

    // An inactive instance that dies is not counted out a second time.
    world.set_active(*made[2], false);
    world.set_active(*made[2], false);
    EXPECT_EQ(counts(), (std::pair{1, 1}));
    made[2]->destroy();
    // Activating the family must not bring back the child that died while inactive.
    world.activate<Parent>();
    EXPECT_EQ(counts(), (std::pair{1, 1}));

    world.deactivate_all();
    EXPECT_EQ(counts(), (std::pair{0, 0}));
    EXPECT_EQ(world.find<Child>(), nullptr);
    world.activate_all();
    EXPECT_EQ(counts(), (std::pair{1, 1}));

    // The frame lets the sweep take the dead away, so the same questions are asked again of the
    // cleaned families.
    run_frames(1);
    world.create<Parent>(0, 0);
    EXPECT_EQ(counts(), (std::pair{1, 2}));
    EXPECT_EQ(world.find<Child>(), made[3]);
}

TEST_F(WorldTest, MotionAppliesSpeedFrictionAndGravityAfterTheMainStep) {
    Probe& p = world.create<Probe>(10, 10);
    p.set_motion(90, 2);  // up
    p.friction = 0.5;
    run_frames(2);
    // Friction comes off before the move: the speed falls from 2 to 1.5 and then to 1, so y goes
    // from 10 to 8.5 to 7.5.
    EXPECT_DOUBLE_EQ(p.y, 10 - 1.5 - 1.0);
    // The sideways part of a motion at 90 degrees may leave a tiny rounding error, hence the
    // tolerance.
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_DOUBLE_EQ(p.yprevious, 10 - 1.5);
}

TEST_F(WorldTest, InstancesAreDrawnFromTheDeepestAndInvisibleOnesNotAtAll) {
    Probe& back = world.create<Probe>(1, 0);
    Probe& front = world.create<Probe>(2, 0);
    Probe& hidden = world.create<Probe>(3, 0);
    back.depth = 10;
    front.depth = -10;
    hidden.visible = false;
    run_frames(1);
    const auto& commands = world.draw_list().commands;
    ASSERT_EQ(commands.size(), 2u);
    // The x positions tell the probes apart: the one at depth 10 comes before the one at -10.
    EXPECT_EQ(commands[0].sprite.position.x, 1);
    EXPECT_EQ(commands[1].sprite.position.x, 2);
}

TEST_F(WorldTest, AnimationWrapsAndAnnouncesItsEnd) {
    struct Spinner : Kind<Spinner, Instance> {
        int ends = 0;
        void on_create() override {
            sprite = s_block;  // 4 frames
            image_speed = 0.5;
        }
        void on_animation_end() override { ++ends; }
    };
    Spinner& s = world.create<Spinner>(0, 0);
    // Eight steps of 0.5 add up to the sprite's 4 frames, so the index wraps to 0 exactly once.
    run_frames(8);
    EXPECT_EQ(s.ends, 1);
    EXPECT_DOUBLE_EQ(s.image_index, 0);
}

TEST_F(WorldTest, CollisionQueriesUseTheSpritesBoxAndOrigin) {
    struct Shot : Kind<Shot, Instance> {
        void on_create() override { sprite = s_shot; }
    };
    Shot& shot = world.create<Shot>(20, 20);  // box 18..22
    EXPECT_EQ(shot.box().left, 18);
    EXPECT_EQ(shot.box().right, 22);
    Probe& wall = world.create<Probe>(0, 0);
    // With its corner at (5, 5) the wall's box reaches 21 and overlaps the shot's, which begins at
    // 18; at (2, 2) it ends at 18 and only shares the edge.
    EXPECT_EQ(world.place<Shot>(wall, 5, 5), &shot);
    EXPECT_EQ(world.place<Shot>(wall, 2, 2), nullptr);
    EXPECT_EQ(world.crossing<Shot>({0, 0}, {40, 40}), &shot);
    EXPECT_EQ(world.crossing<Shot>({0, 30}, {40, 30}), nullptr);
}

TEST_F(WorldTest, APathIsFollowedFromTheStartingPointAndItsEndIsAnnounced) {
    struct Walker : Kind<Walker, Instance> {
        Path route{{{0, 0}, {10, 0}, {10, 10}}};
        int ends = 0;
        void on_create() override { follow_path(route, 4); }
        void on_path_end() override { ++ends; }
    };
    Walker& w = world.create<Walker>(100, 50);
    run_frames(3);
    // Three frames at speed 4 cover 12 pixels: 10 to the right and 2 down, measured from where the
    // walker stood. Six would cover 24, but the path is 20 long, so the walker stops at its end.
    EXPECT_EQ(w.position(), (Vec2{110, 52}));
    run_frames(3);
    EXPECT_EQ(w.position(), (Vec2{110, 60}));
    EXPECT_EQ(w.ends, 1);
    EXPECT_FALSE(w.on_path());
}

TEST_F(WorldTest, AnInstanceTouchingASolidIsPutBackAndCanBounceAway) {
    struct Wall : Kind<Wall, Instance> {
        void on_create() override {
            sprite = s_block;
            solid = true;
        }
    };
    struct Ball : Kind<Ball, Instance> {
        Touch wall{this, &Ball::on_wall};
        void on_create() override {
            sprite = s_shot;
            set_hspeed(3);
        }
        void on_wall(Wall&) { bounce_off_solids(); }
    };
    world.create<Wall>(20, 0);
    Ball& b = world.create<Ball>(12, 8);  // box 10..14, three pixels a frame to the right
    // The ball's right edge goes 14, 17, 20, and the third move to 23 is the first to overlap the
    // wall, whose box begins at 20. That move is undone and the speed turned round.
    run_frames(3);
    EXPECT_LT(b.hspeed(), 0);
    EXPECT_LE(b.box().right, 20);
}

}  // namespace
}  // namespace rt::testing
