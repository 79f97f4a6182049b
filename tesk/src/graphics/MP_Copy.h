#pragma once
// The start state of one kind of emitter. The kit keeps start states in memory, so a copy is
// the kind's id and a use count; the manager owns its copies.
namespace tesk {

class MP_Emitter;
class MP_Manager;

class MP_Copy {
public:
    MP_Copy(MP_Manager& manager, int kindId) : manager_(manager), id_(kindId) {}
    virtual ~MP_Copy() = default;
    MP_Copy(const MP_Copy&) = delete;
    MP_Copy& operator=(const MP_Copy&) = delete;

    // Counts a user; the first use brings the emitter to its start state.
    void use(MP_Emitter& emitter);
    void toStartState(MP_Emitter& emitter);
    // Deletes the copy when its last user lets go (never while copies are shared).
    void release();

    int getId() const { return id_; }
    int getUseCount() const { return uses_; }

private:
    MP_Manager& manager_;
    int id_;
    int uses_ = 0;
};

}  // namespace tesk
