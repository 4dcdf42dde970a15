#pragma once
// Navigation meshes built at run time, and agents that walk on them.
//
//   NavMeshSurface   a build volume (centre and size, in the world) and the
//                    agent's measures. BuildNavMesh voxelises what lies in
//                    the volume and builds the walkable polygons with Recast;
//                    Detour answers the queries. Until the first build it has
//                    no data.
//   NavMeshModifier  on an object: with overrideArea set and area NotWalkable
//                    (the default), the geometry at or below the object is
//                    built as an obstacle whose top is never walkable. A
//                    disabled modifier has no effect: the geometry counts as
//                    any other (its top is walkable where an agent fits).
//   NavMeshAgent     walks its object along a path to a destination.
//   NavMesh          nearest-point sampling over the surfaces.
//
// What a build collects: the world boxes of the meshes of enabled
// MeshRenderers of active objects on the surface's layers. Each becomes a
// solid block of voxels; a block's top is walkable when it is flat, an
// agent of agentHeight fits above it and its edge is within agentClimb of
// the floor next to it; everything is then shrunk by agentRadius.
//
//   surface->BuildNavMesh();
//   agent->SetDestination(target);       // the path is planned at once
//   ... frames ...
//   if (!agent->PathPending() && agent->RemainingDistance() < 0.02f) Arrived();
//
// Agents plan synchronously (PathPending is always false) and move exactly
// min(speed × dt, what is left) along their path in their Update, so the
// remaining distance reaches 0. An agent takes its object's position as it
// stands each frame (code may move the object; the agent then walks on from
// there without planning anew) and stays where it is once its path is done,
// until the next SetDestination or Warp. When a surface is built again, an
// agent with a path left plans anew to its destination from where it is.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/Physics.h"

namespace engine::nav {

struct NavMeshHit {
    Vec3 position;
    float distance = 0;
};

class NavMeshSurface : public Component {
public:
    Vec3 center;              // the build volume in the world
    Vec3 size{10, 2, 10};
    int layerMask = LayerMask::AllLayers;
    // Agent measures (world units) and the voxel size.
    float agentRadius = 0.3f;
    float agentHeight = 1.0f;
    float agentClimb = 0.25f;
    float voxelSize = 0.1f;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Builds the mesh from what stands in the volume now. False (logged, the
    // previous data dropped) when nothing walkable was found or Recast failed.
    bool BuildNavMesh();
    // Drops the data.
    void RemoveData();
    bool HasData() const;
    // Walkable polygons of the last build (diagnostics, tests).
    int PolygonCount() const;
    // Goes up by one with each build or removal.
    int Version() const { return version_; }

    /* QUERIES (nullopt without data) */
    // The nearest point of the mesh within maxDistance of p.
    std::optional<NavMeshHit> SamplePosition(Vec3 p, float maxDistance) const;
    // The corners of the path from `from` to `to` (both snapped to the mesh
    // within searchExtent); a path to the nearest reachable point when `to`
    // cannot be reached. Empty when either end is off the mesh.
    std::vector<Vec3> FindPath(Vec3 from, Vec3 to, float searchExtent) const;

    // The enabled surfaces of active objects, in the order they were enabled.
    static std::vector<NavMeshSurface*> ActiveSurfaces();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Data;
    std::unique_ptr<Data> data_;
    int version_ = 0;
};

class NavMeshModifier : public Component {
public:
    enum class Area {
        Walkable,     // counted as any other geometry
        NotWalkable,  // an obstacle
    };
    bool overrideArea = true;
    Area area = Area::NotWalkable;
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // world units a second
    bool updateRotation = true;    // kept for the callers' set-up; this agent never turns its object
    float baseOffset = 0;          // the object's height above the mesh

    /* MOVING */
    // Plans a path from the object's position; false (the old path kept)
    // when no surface has data or either end is off the mesh.
    bool SetDestination(Vec3 target);
    // Puts the object on the mesh point nearest `position` and forgets the
    // path; false (nothing moves) when there is none near.
    bool Warp(Vec3 position);
    // Forgets the path; the agent stands.
    void ResetPath();
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }

    /* STATE */
    bool PathPending() const { return false; }
    bool HasPath() const { return !corners_.empty(); }
    // What is left of the path; 0 without one.
    float RemainingDistance() const;
    Vec3 Destination() const { return destination_; }
    // The movement of the last frame, per second; zero while standing.
    Vec3 Velocity() const { return velocity_; }
    // True when a surface has data and the object stands on its mesh.
    bool IsOnNavMesh() const;
    // The path's corners still ahead.
    const std::vector<Vec3>& Corners() const { return corners_; }

protected:
    void Update() override;
    void OnDisable() override { velocity_ = {}; }

private:
    NavMeshSurface* Surface() const;
    bool Plan(Vec3 target);

    bool isStopped_ = false;
    Vec3 destination_;
    std::vector<Vec3> corners_;
    Vec3 velocity_;
    Ref<NavMeshSurface> plannedOn_;
    int plannedVersion_ = 0;
};

class NavMesh {
public:
    // The nearest mesh point within maxDistance of p over every surface with data.
    static std::optional<NavMeshHit> SamplePosition(Vec3 p, float maxDistance);
    // True when some active surface has data.
    static bool HasAnyData();
};

}  // namespace engine::nav
