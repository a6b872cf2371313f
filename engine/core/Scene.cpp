/*
 * Runs a tree of game objects through its life: adopted trees are numbered, prepared, woken and
 * enabled, then join sorted per-phase lists that fixedUpdate, update, lateUpdate, gui and the
 * pause notice walk in execution order. New components wait in pendingLive_ and only runStarts
 * merges them in, so a list being walked does not grow. Routines and delayed calls sit in flat
 * vectors that are swept after a pass. Destruction first sets flags that the loops test;
 * flushDestroyed later makes the closing callbacks, drops the raw pointers and frees the memory,
 * in that order.
 */
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

// Mixes in one byte at a time by xor and multiply, wrapping modulo 2^64. Routines and delayed
// calls store this number instead of the text, so scheduling and cancelling must hash the same
// way. Reading through unsigned char gives bytes above 127 the same result whether or not plain
// char is signed.
std::uint64_t hashName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Lower order_ comes first, then the lower sequence_. The (order, sequence) pairs (0,5), (0,9) and
// (-10,20) sort as (-10,20), (0,5), (0,9).
bool Scene::byOrder(const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

Scene::Scene(Engine& engine) : engine_(engine) {
    routines_.reserve(64);
    delayed_.reserve(64);
    live_.reserve(1024);
    pendingLive_.reserve(256);
    for (auto& list : phases_) list.reserve(1024);
    unstarted_.reserve(1024);
    doomedObjects_.reserve(64);
    doomedComponents_.reserve(64);
    flushTops_.reserve(64);
    flushComponents_.reserve(64);
}

// Merges a sorted run of new components into a sorted list from the back, in place: no temporary
// buffer, one pass. Only those whose class overrides `hook` join (every one when it is 0).
void Scene::mergeSorted(std::vector<Component*>& list, const std::vector<Component*>& fresh,
                        std::uint32_t hook) {
    auto joins = [hook](const Component* c) { return hook == 0 || (c->hooks_ & hook) != 0; };
    const auto m = static_cast<std::size_t>(std::count_if(fresh.begin(), fresh.end(), joins));
    if (m == 0) return;
    std::size_t i = list.size();
    std::size_t out = i + m;
    list.resize(out);
    // Here i counts the old entries still to place and out is one past the next slot to fill, so
    // out - i equals the joiners left and a write cannot reach an unread entry. Merging 2, 3 into
    // 1, 4 moves 4 to the last slot, writes 3 and then 2 before it, and stops with 1 already in
    // place.
    for (std::size_t j = fresh.size(); j > 0;) {
        Component* c = fresh[j - 1];
        if (!joins(c)) {
            --j;
        } else if (i > 0 && byOrder(c, list[i - 1])) {
            list[--out] = list[--i];
        } else {
            list[--out] = c;
            --j;
        }
    }
}

Scene::~Scene() {
    // Called here so that onDisable and onDestroy run while the scene's own lists still exist.
    clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

// Visits an object before its children, which fixes the creation order that adopt numbers by.
// Setting scene_ on the way is what makes the tree count as live: adopt and destroy both compare
// it with this scene.
void Scene::collectComponents(GameObject& o, std::vector<Component*>& out) {
    o.scene_ = this;
    for (const auto& c : o.components_) out.push_back(c.get());
    for (const auto& ch : o.children_) collectComponents(*ch, out);
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject& obj = *tree;
    const bool alreadyLive = obj.scene_ == this;
    if (parent)
        parent->addChild(std::move(tree));
    else
        roots_.push_back(std::move(tree));
    // A tree that was already in this scene has its numbers and list entries, so only its place in
    // the hierarchy changes. Going on would register its components twice.
    if (alreadyLive) return obj;

    std::vector<Component*> fresh;
    collectComponents(obj, fresh);
    auto& reg = engine_.registry();
    // The whole tree is numbered before any component code runs, so the sequence follows tree
    // order even if prepare or awake adds more components.
    for (Component* c : fresh) {
        c->sequence_ = nextSequence_++;
        c->order_ = reg.orderOf(c->typeName());
        c->hooks_ = c->hooks();
    }
    // Every component of the tree is prepared before the first one wakes. Inside a batch this
    // still happens at once; only waking is put off to endBatch.
    for (Component* c : fresh) c->prepare();
    if (batching_) {
        batch_.insert(batch_.end(), fresh.begin(), fresh.end());
        return obj;
    }
    // Creation order breaks ties, so a plain sort keeps scene order and needs no buffer.
    std::sort(fresh.begin(), fresh.end(), &Scene::byOrder);
    for (Component* c : fresh) insertLive(*c);
    // Each component gets awake and then onEnable before the next one's turn. An earlier callback
    // may destroy a later component, hence the flag test; the pointer itself stays valid because
    // memory is freed only in flushDestroyed.
    for (Component* c : fresh)
        if (!c->destroyed_) enableIfActive(*c);
    return obj;
}

void Scene::beginBatch() {
    batching_ = true;
}

void Scene::endBatch() {
    // Cleared first, so that objects created from an awake below take the normal path and wake at
    // once instead of landing in batch_ again. The swap empties batch_ for the next batch.
    batching_ = false;
    std::vector<Component*> fresh;
    fresh.swap(batch_);
    std::sort(fresh.begin(), fresh.end(), &Scene::byOrder);
    for (Component* c : fresh) insertLive(*c);
    for (Component* c : fresh)
        if (!c->destroyed_) enableIfActive(*c);
}

// Does for one component added to a live object what adopt does for a tree: number, prepare,
// queue, wake. In a batch it only joins the queue, and endBatch sorts it in with the rest.
void Scene::onAttached(Component& c) {
    c.sequence_ = nextSequence_++;
    c.order_ = engine_.registry().orderOf(c.typeName());
    c.hooks_ = c.hooks();
    c.prepare();
    if (batching_) {
        batch_.push_back(&c);
        return;
    }
    insertLive(c);
    enableIfActive(c);
}

void Scene::insertLive(Component& c) {
    // Only queued here, since the caller may be inside a dispatch or a start that is walking the
    // sorted lists.
    pendingLive_.push_back(&c);
}

void Scene::mergePending() {
    if (pendingLive_.empty()) return;
    // Components destroyed before they ever joined are dropped, so they enter none of the lists.
    pendingLive_.erase(std::remove_if(pendingLive_.begin(), pendingLive_.end(),
                                      [](const Component* c) { return c->destroyed_; }),
                       pendingLive_.end());
    // Creation order is unique, so this order is total and the sort needs no stability.
    std::sort(pendingLive_.begin(), pendingLive_.end(), &Scene::byOrder);
    // All components go into live_ and unstarted_, but into a phase list only when hooks_ has its
    // bit. A class with just an update hook thus lands in three lists. The one sorted run serves
    // all the merges.
    mergeSorted(live_, pendingLive_, 0);
    mergeSorted(unstarted_, pendingLive_, 0);
    mergeSorted(phases_[PhaseFixedUpdate], pendingLive_, HookFixedUpdate);
    mergeSorted(phases_[PhaseUpdate], pendingLive_, HookUpdate);
    mergeSorted(phases_[PhaseLateUpdate], pendingLive_, HookLateUpdate);
    mergeSorted(phases_[PhaseGui], pendingLive_, HookGui);
    mergeSorted(phases_[PhaseApplicationPause], pendingLive_, HookApplicationPause);
    pendingLive_.clear();
    startsDue_ = true;
}

void Scene::wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so that an awake which enables or activates its own object does not
    // wake the component a second time.
    c.awoken_ = true;
    c.awake();
}

// Brings a component as far as its state allows. On an inactive object nothing happens, not even
// awake; on an active one awake runs even for a disabled component, and onEnable only if it is
// enabled.
void Scene::enableIfActive(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;
    wake(c);
    if (!c.started_) startsDue_ = true;
    // Read after wake, because awake may have disabled or destroyed the component, or already
    // caused its onEnable. enableCalled_ keeps onEnable and onDisable in pairs.
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_) {
        c.enableCalled_ = true;
        c.onEnable();
    }
}

void Scene::disable(Component& c) {
    // A component that never got onEnable, such as one on an object still inactive, gets no
    // onDisable either.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void Scene::onComponentEnabledChanged(Component& c) {
    // Changes made during a batch need no action: endBatch looks at the enabled flag as it stands
    // then.
    if (c.destroyed_ || batching_) return;
    if (c.enabled_)
        enableIfActive(c);
    else
        disable(c);
}

// Compares activity in the hierarchy before and after the change. Switching an object on below an
// inactive parent gives false both times, so nothing is called.
void Scene::onActivityChanged(GameObject& object, bool wasActive) {
    const bool now = object.activeInHierarchy();
    if (now == wasActive || batching_) return;
    struct Walker {
        Scene& s;
        bool now;
        void visit(GameObject& o, bool isRoot) {
            // The root is visited whatever its own flag says, as that flag may be what changed. A
            // descendant switched off by itself was inactive before and still is, so its whole
            // branch is skipped.
            if (!isRoot && !o.active_) return; // stays inactive either way
            for (const auto& c : o.components_) {
                if (c->destroyed_) continue;
                if (now) {
                    s.enableIfActive(*c);
                } else {
                    // Deactivating an object also ends its routines, while disabling a single
                    // component leaves them running. Delayed calls go on in both cases.
                    s.disable(*c);
                    s.stopAllRoutines(*c);
                }
            }
            for (const auto& ch : o.children_) visit(*ch, false);
        }
    };
    Walker{*this, now}.visit(object, true);
}

template <class F> void Scene::dispatch(Phase phase, F&& call) {
    const std::vector<Component*>& list = phases_[phase];
    const std::size_t n = list.size(); // joins wait for the next phase boundary, so n holds
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested just before each call rather than once per phase, so a component that an earlier
        // one destroyed, disabled or deactivated in this same phase is already left out.
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        call(*c);
    }
}

// Only components that never started are looked at, and only when something may have made one
// ready (it joined, woke, was enabled or its object activated).
void Scene::runStarts() {
    // A start may create components that need their own start before the phase. If a spawner
    // creates an object in round one, round two merges and starts it, and round three finds
    // nothing due. The limit of 16 ends a chain in which each start creates another; the rest wait
    // for the next call.
    for (int round = 0; round < 16; ++round) {
        mergePending();
        if (!startsDue_) return;
        // Reset before the loop, so that a start which enables or wakes another component can set
        // it again for the next round.
        startsDue_ = false;
        bool any = false;
        // Components created by a start go to pendingLive_, so this list keeps its length during
        // the loop.
        const std::size_t n = unstarted_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = unstarted_[i];
            // Those not ready stay in unstarted_. Enabling or activating them later sets
            // startsDue_, which brings the loop back to them.
            if (c->started_ || !c->awoken_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            any = true;
            c->start();
        }
        if (any)
            unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                            [](const Component* c) { return c->started_ || c->destroyed_; }),
                             unstarted_.end());
        if (!any && pendingLive_.empty()) return;
    }
}

void Scene::fixedUpdate() {
    runStarts();
    dispatch(PhaseFixedUpdate, [](Component& c) { c.fixedUpdate(); });
}

void Scene::update() {
    runStarts();
    dispatch(PhaseUpdate, [](Component& c) { c.update(); });
}

void Scene::lateUpdate() {
    runStarts();
    dispatch(PhaseLateUpdate, [](Component& c) { c.lateUpdate(); });
}

void Scene::gui(GuiPass pass) {
    // Unlike the update phases this does not call runStarts, so components created since the last
    // one are neither merged nor started and get no call yet.
    dispatch(PhaseGui, [pass](Component& c) { c.onGUI(pass); });
}

void Scene::notifyApplicationPause(bool paused) {
    dispatch(PhaseApplicationPause, [paused](Component& c) { c.onApplicationPause(paused); });
}

// Routines.

void Scene::startRoutine(Component& owner, Routine routine, std::string_view name) {
    std::unique_ptr<RoutineRoot> root;
    if (!spareRoots_.empty()) {
        root = std::move(spareRoots_.back());
        // Spare roots are reused to save an allocation, and reset in full so that no wait or done
        // flag carries over from the last routine.
        spareRoots_.pop_back();
        *root = RoutineRoot{};
    } else {
        root = std::make_unique<RoutineRoot>();
    }
    // From here the scene owns the coroutine frame, and killRoutine is what destroys it.
    Routine::Handle h = routine.release();
    root->top = h;
    root->current = h;
    root->clock = &engine_.time();
    // The promise keeps a plain pointer to the root. That holds while routines_ grows, because the
    // root is a separate allocation and only the unique_ptr moves.
    h.promise().root = root.get();
    routines_.push_back(RoutineEntry{&owner, hashName(name), std::move(root), false});
    // An index, not a reference: the routine may start others while it runs, and push_back can
    // then move the entries.
    const std::size_t index = routines_.size() - 1;
    RoutineRoot* saved = running_;
    running_ = routines_[index].root.get();
    // Runs the routine at once, up to its first wait. The entry is already listed, so the body can
    // stop itself by name. The previous running_ is put back afterwards, as this call may itself
    // come from a routine.
    routines_[index].root->current.resume();
    running_ = saved;
    RoutineEntry& e = routines_[index];
    if (e.root->done || e.dead) killRoutine(e);
}

// Marks the entry dead and destroys the frame, unless it is the routine now running: a coroutine
// cannot be destroyed from within its own body, so the code that resumed it calls here again. The
// entry stays in routines_ until a sweep, which keeps the indices of a running loop valid.
// Clearing top makes a second call harmless.
void Scene::killRoutine(RoutineEntry& e) {
    e.dead = true;
    if (e.root && e.root->top) {
        if (running_ == e.root.get()) return; // destroyed once it suspends
        e.root->top.destroy();
        e.root->top = {};
        e.root->current = {};
    }
}

void Scene::stopRoutine(Component& owner, std::string_view name) {
    const std::uint64_t h = hashName(name);
    for (auto& e : routines_)
        if (!e.dead && e.owner == &owner && e.nameHash == h) killRoutine(e);
}

void Scene::stopAllRoutines(Component& owner) {
    for (auto& e : routines_)
        if (!e.dead && e.owner == &owner) killRoutine(e);
}

int Scene::routineCount(const Component& owner) const {
    int n = 0;
    for (const auto& e : routines_)
        if (!e.dead && e.owner == &owner) ++n;
    return n;
}

void Scene::resumeRoutines(WaitKind kind) {
    const Time& t = engine_.time();
    // Routines started during this pass have had their first run in startRoutine and are not
    // looked at again until the next pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        const RoutineWait& w = routines_[i].root->wait;
        bool due = false;
        switch (kind) {
        case WaitKind::FixedUpdate:
            due = w.kind == WaitKind::FixedUpdate && t.fixedTickCount > w.afterTick;
            break;
        // One pass serves both kinds. With afterFrame 10 and until 2.5, frame 11 at time 2.4 is
        // too early and frame 12 at time 2.52 resumes the routine.
        case WaitKind::NextFrame:
        case WaitKind::Seconds:
            due = (w.kind == WaitKind::NextFrame && t.frameCount > w.afterFrame) ||
                  (w.kind == WaitKind::Seconds && t.frameCount > w.afterFrame && t.time >= w.until);
            break;
        case WaitKind::EndOfFrame:
            due = w.kind == WaitKind::EndOfFrame && t.frameCount > w.afterFrame;
            break;
        case WaitKind::None:
            break;
        }
        if (!due) continue;
        RoutineRoot* saved = running_;
        running_ = routines_[i].root.get();
        routines_[i].root->current.resume();
        running_ = saved;
        RoutineEntry& e = routines_[i];
        if (e.root->done || e.dead) {
            e.dead = false; // let killRoutine destroy the frame now that it is suspended
            killRoutine(e);
        }
    }
    // Entries are erased only when no routine is running further up the stack, since the code that
    // resumed it still holds an index into routines_. The roots go back to spareRoots_.
    if (!running_) {
        auto it = std::remove_if(routines_.begin(), routines_.end(), [this](RoutineEntry& e) {
            if (!e.dead) return false;
            if (e.root) spareRoots_.push_back(std::move(e.root));
            return true;
        });
        routines_.erase(it, routines_.end());
    }
}

// Delayed calls.

void Scene::invoke(Component& owner, int method, std::string_view name, float delay, float rate) {
    delayed_.push_back(DelayedCall{&owner, hashName(name), method,
                                   engine_.time().time + static_cast<double>(delay), rate, false});
}

void Scene::cancelInvoke(Component& owner, std::string_view name) {
    const std::uint64_t h = hashName(name);
    // Marked, not erased, because a delayed call may cancel from inside runDelayedCalls while that
    // loop is using its indices.
    for (auto& d : delayed_)
        if (d.owner == &owner && d.nameHash == h) d.dead = true;
}

void Scene::cancelAllInvokes(Component& owner) {
    for (auto& d : delayed_)
        if (d.owner == &owner) d.dead = true;
}

bool Scene::isInvoking(const Component& owner, std::string_view name) const {
    const std::uint64_t h = hashName(name);
    for (const auto& d : delayed_)
        if (!d.dead && d.owner == &owner && d.nameHash == h) return true;
    return false;
}

// Makes the calls that have come due, each at most once per pass. Calls scheduled meanwhile lie
// beyond n and wait for the next pass; entries are reached by index because adding one can move
// the vector.
void Scene::runDelayedCalls() {
    const double now = engine_.time().time;
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (delayed_[i].dead || now < delayed_[i].due) continue;
        Component* owner = delayed_[i].owner;
        const int method = delayed_[i].method;
        // Settled before the call, so the method can cancel its own repeat and a single call no
        // longer counts as pending. The next time builds on the last due time, not on now: due 12
        // with rate 0.5, run at 12.6, becomes 12.5 and fires again next pass. The minimum step
        // keeps due moving when the rate is 0.
        if (delayed_[i].rate < 0)
            delayed_[i].dead = true;
        else
            delayed_[i].due += std::max(delayed_[i].rate, 1e-4f);
        if (owner->destroyed_) {
            delayed_[i].dead = true;
            continue;
        }
        owner->methods_[static_cast<std::size_t>(method)].call();
    }
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.dead; }),
        delayed_.end());
}

// Lookups.

GameObject* Scene::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    // "/Level/Door/Knob" and "Level/Door/Knob" are the same here: the head is "Level" and the rest
    // goes to findChild.
    if (path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Several roots may share a name, so a root without the child does not end the search.
        if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace {
GameObject* findTag(const GameObject& o, std::string_view tag) {
    // An inactive or destroyed object hides its whole subtree. Testing activeSelf on the way down
    // from the root therefore amounts to testing activity in the hierarchy.
    if (o.isDestroyed() || !o.activeSelf()) return nullptr;
    if (o.tag() == tag) return const_cast<GameObject*>(&o);
    for (const auto& c : o.children())
        if (GameObject* g = findTag(*c, tag)) return g;
    return nullptr;
}
void findTags(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
    for (const auto& c : o.children()) findTags(*c, tag, out);
}
// Counts the object itself too, along with inactive ones and those marked destroyed but not yet
// flushed.
std::size_t countTree(const GameObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.children()) n += countTree(*c);
    return n;
}
} // namespace

// Only active objects are found by tag, as the game expects of tag lookups.
GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& r : roots_)
        if (GameObject* g = findTag(*r, tag)) return g;
    return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& r : roots_) findTags(*r, tag, out);
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    for (const auto& r : roots_) n += countTree(*r);
    return n;
}

// Destruction.

void Scene::destroy(GameObject& object) {
    // An object already marked, on its own or with a parent, is not queued twice. One that belongs
    // to no scene, such as a template, is ignored.
    if (object.destroyed_ || object.scene_ != this) return;
    struct Mark {
        static void run(GameObject& o) {
            o.destroyed_ = true;
            for (const auto& c : o.components_) c->destroyed_ = true;
            for (const auto& ch : o.children_) run(*ch);
        }
    };
    // Lifecycle calls happen at the end of the frame; until then the object only stops ticking.
    Mark::run(object);
    doomedObjects_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    doomedComponents_.push_back(&component);
}

// Hands the root over to the caller, or returns null when the object is not a root. The component
// lists are not touched.
std::unique_ptr<GameObject> Scene::detach(GameObject& o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &o; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// Children are finished before their parent, and within one object each onDisable comes before the
// first onDestroy. Nothing is freed here, so the callbacks can still reach the rest of the tree.
void Scene::destroyNow(GameObject& o) {
    for (const auto& ch : o.children_) destroyNow(*ch);
    for (const auto& c : o.components_) {
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
    }
    for (const auto& c : o.components_) {
        stopAllRoutines(*c);
        cancelAllInvokes(*c);
        // A component that never woke gets no onDestroy.
        if (c->awoken_) c->onDestroy();
    }
}

void Scene::flushDestroyed() {
    if (doomedObjects_.empty() && doomedComponents_.empty()) return;
    // Lifecycle calls below may destroy more: those wait in the emptied lists for the next flush.
    std::vector<GameObject*>& tops = flushTops_;
    // Keeps only the topmost doomed objects. If a child and then its parent were destroyed this
    // frame, both are queued, but the child goes with the parent and must not be handled twice.
    for (GameObject* o : doomedObjects_)
        if (!(o->parent_ && o->parent_->destroyed_)) tops.push_back(o);
    doomedObjects_.clear();
    std::vector<Component*>& comps = flushComponents_;
    comps.swap(doomedComponents_);

    for (Component* c : comps) {
        if (c->owner_->destroyed_) continue; // goes with its object
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
        stopAllRoutines(*c);
        cancelAllInvokes(*c);
        if (c->awoken_) c->onDestroy();
    }
    for (GameObject* o : tops) destroyNow(*o);

    // The lists hold raw pointers and this test reads the component, so they have to be swept
    // before the owners below free the memory.
    auto gone = [](const Component* c) { return c->destroyed_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), gone), live_.end());
    for (auto& list : phases_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), gone), unstarted_.end());
    pendingLive_.erase(std::remove_if(pendingLive_.begin(), pendingLive_.end(), gone), pendingLive_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](RoutineEntry& e) {
                                       if (!e.dead) return false;
                                       if (e.root) spareRoots_.push_back(std::move(e.root));
                                       return true;
                                   }),
                    routines_.end());
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.dead; }),
        delayed_.end());

    // Now the components are freed, by removing them from their objects.
    for (Component* c : comps) {
        if (c->owner_->destroyed_) continue;
        auto& v = c->owner_->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
    }
    for (GameObject* o : tops)
        if (o->parent_) o->parent_->detachChild(*o);
    // Doomed roots go in one pass, so clearing a large scene stays linear.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](const auto& r) { return r->destroyed_; }),
                 roots_.end());
    tops.clear();
    comps.clear();
}

void Scene::clear() {
    for (const auto& r : roots_) {
        // Roots already marked are waiting in doomedObjects_, and the flush below takes them as
        // well.
        if (!r->destroyed_) destroy(*r);
    }
    flushDestroyed();
    live_.clear();
    for (auto& list : phases_) list.clear();
    unstarted_.clear();
    pendingLive_.clear();
    batch_.clear();
    batching_ = false;
}

} // namespace engine
