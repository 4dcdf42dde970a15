/*
 * Turns the world boxes of enabled mesh renderers into a Recast voxel field, builds a single-tile
 * Detour mesh from it, and answers nearest-point and path queries on that mesh. Surfaces list
 * themselves in a shared registry while enabled, and agents and the static sampling functions find
 * them there. An agent keeps its path corners together with the surface and version they were
 * planned on; its Update compares these with the surface's present state and plans again when they
 * differ. RemoveData, which BuildNavMesh calls first, raises the version, so agents learn of a
 * rebuild without being called.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine::nav {

namespace {

// Detour cuts a longer polygon path at this many entries and still reports success; FindPath then
// ends on the last polygon it got.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
// The build sets this flag on walkable polygons and the query filter asks for it, so the two must
// stay the same or queries find nothing.
constexpr unsigned short kWalkFlag = 1;

std::vector<Ref<NavMeshSurface>>& Registry()
{
    static std::vector<Ref<NavMeshSurface>> surfaces;
    return surfaces;
}

// Recast's own pieces, freed with their owners.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastParts()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The obstacle setting that applies to an object: its nearest modifier's.
bool IsObstacle(const SceneObject* object)
{
    // The nearest modifier decides even when it is disabled: the walk ends there, and an active
    // modifier further up is not consulted.
    for (auto* o = object; o; o = o->Parent())
        if (auto* m = o->GetComponent<NavMeshModifier>())
            return m->IsActiveAndEnabled() && m->overrideArea && m->area == NavMeshModifier::Area::NotWalkable;
    return false;
}

struct Block {
    Bounds box;
    unsigned char area;
};

std::vector<Block> CollectBlocks(int layerMask)
{
    std::vector<Block> blocks;
    auto* engine = Engine::Current();
    if (!engine) return blocks;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* r : scene->FindComponents<render::MeshRenderer>()) {
            if (!r->IsActiveAndEnabled() || !r->mesh) continue;
            int layer = r->Owner()->Layer();
            // The range is checked before the shift, because shifting an int by a negative count
            // or by 32 and more is undefined.
            if (layer < 0 || layer >= LayerMask::kLayerCount || !(layerMask & (1 << layer))) continue;
            // An obstacle is still voxelised as solid, so it blocks the space it fills; the null
            // area only keeps its top from being walkable.
            blocks.push_back({r->WorldBounds(), IsObstacle(r->Owner()) ? RC_NULL_AREA : RC_WALKABLE_AREA});
        }
    return blocks;
}

}  // namespace

/* ------------------------------------------------------------ surface */

struct NavMeshSurface::Data {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    Data() { filter.setIncludeFlags(kWalkFlag); }
    ~Data()
    {
        // The query points into the mesh, so it is freed first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Defined here because unique_ptr needs the complete Data type to destroy it, and the header only
// declares it.
NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::OnEnable()
{
    auto& all = Registry();
    // Drops dead entries and any earlier entry of this surface, so it is listed once and enabling
    // it again moves it to the end.
    all.erase(std::remove_if(all.begin(), all.end(), [this](auto& r) { return !r || r.Get() == this; }), all.end());
    all.emplace_back(this);
}

void NavMeshSurface::OnDisable()
{
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [this](auto& r) { return !r || r.Get() == this; }), all.end());
}

std::vector<NavMeshSurface*> NavMeshSurface::ActiveSurfaces()
{
    std::vector<NavMeshSurface*> out;
    for (auto& r : Registry())
        if (auto* s = r.Get(); s && !s->IsDestroying() && s->IsActiveAndEnabled()) out.push_back(s);
    return out;
}

bool NavMeshSurface::HasData() const { return data_ != nullptr; }
int NavMeshSurface::PolygonCount() const { return data_ ? data_->polygons : 0; }

// The version rises even when there was nothing to drop, and agents planned on this surface plan
// anew on their next Update.
void NavMeshSurface::RemoveData()
{
    data_.reset();
    ++version_;
}

// Runs voxels, regions, contours, polygons and Detour data in that order. The old data goes first
// and data_ is set only at the very end, so each failure leaves the surface without data.
bool NavMeshSurface::BuildNavMesh()
{
    RemoveData();
    // The lower limit keeps the divisions below away from zero and also catches a NaN. Voxels are
    // half as high as they are wide: 0.1 gives 0.05.
    const float cs = voxelSize > 0.01f ? voxelSize : 0.01f;
    const float ch = cs * 0.5f;
    const Vec3 half = size * 0.5f;
    const float bmin[3] = {center.x - half.x, center.y - half.y, center.z - half.z};
    const float bmax[3] = {center.x + half.x, center.y + half.y, center.z + half.z};
    const int width = static_cast<int>(std::ceil((bmax[0] - bmin[0]) / cs));
    const int depth = static_cast<int>(std::ceil((bmax[2] - bmin[2]) / cs));
    if (width <= 0 || depth <= 0 || size.y <= 0) {
        Log::Warning("navigation mesh: the build volume is empty");
        return false;
    }
    // Measures become voxel counts, rounded against the agent: height and radius up, climb down.
    // The defaults with 0.1 voxels give height 1.0 / 0.05 = 20, climb 0.25 / 0.05 = 5 and radius
    // 0.3 / 0.1 = 3.
    const int walkableHeight = static_cast<int>(std::ceil(agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(agentClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(agentRadius / cs));
    const int top = std::min(RC_SPAN_MAX_HEIGHT, static_cast<int>(std::ceil(size.y / ch)));

    rcContext ctx(false);
    RecastParts parts;
    if (!rcCreateHeightfield(&ctx, *parts.solid, width, depth, bmin, bmax, cs, ch)) {
        Log::Error("navigation mesh: no heightfield");
        return false;
    }
    for (const Block& b : CollectBlocks(layerMask)) {
        Vec3 lo = b.box.Min(), hi = b.box.Max();
        // Without this skip the clamps below would press a box from under the volume into a
        // one-voxel layer on its floor.
        if (hi.y < bmin[1] || lo.y > bmax[1]) continue;
        // A cell counts when its centre lies in the box. With 0.1 cells, a box from 0.32 to 0.58
        // past the volume's edge covers cells ceil(2.7) = 3 to floor(5.3) = 5. A box that misses
        // every centre gives an empty range and adds nothing.
        int x0 = std::max(0, static_cast<int>(std::ceil((lo.x - bmin[0]) / cs - 0.5f)));
        int x1 = std::min(width - 1, static_cast<int>(std::floor((hi.x - bmin[0]) / cs - 0.5f)));
        int z0 = std::max(0, static_cast<int>(std::ceil((lo.z - bmin[2]) / cs - 0.5f)));
        int z1 = std::min(depth - 1, static_cast<int>(std::floor((hi.z - bmin[2]) / cs - 0.5f)));
        int s0 = std::clamp(static_cast<int>(std::floor((lo.y - bmin[1]) / ch)), 0, top);
        int s1 = std::clamp(static_cast<int>(std::ceil((hi.y - bmin[1]) / ch)), 0, top);
        // A flat box, such as a floor plane, still gets one voxel of thickness: 10..10 becomes
        // 10..11.
        if (s1 <= s0) s1 = std::min(top, s0 + 1);
        // The final 1 is Recast's merge threshold: where tops in a column differ by at most one
        // voxel, the merged span takes the higher area value, so walkable wins over an obstacle.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                rcAddSpan(&ctx, *parts.solid, x, z, static_cast<unsigned short>(s0), static_cast<unsigned short>(s1),
                          b.area, 1);
    }
    // Both filters must run before the compact field is built, since that step takes over only
    // spans that are still walkable.
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *parts.solid);
    // Each step reads the result of the one before, and the chain stops at the first failure.
    // Regions under 64 cells are dropped and those under 400 merged where possible; the longest
    // contour edge is 12 world units, 120 cells at 0.1.
    if (!rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *parts.solid, *parts.chf) ||
        !rcErodeWalkableArea(&ctx, walkableRadius, *parts.chf) || !rcBuildDistanceField(&ctx, *parts.chf) ||
        !rcBuildRegions(&ctx, *parts.chf, 0, 8 * 8, 20 * 20) ||
        !rcBuildContours(&ctx, *parts.chf, 1.3f, static_cast<int>(12 / cs), *parts.cset) ||
        !rcBuildPolyMesh(&ctx, *parts.cset, 6, *parts.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, cs * 6, ch, *parts.dmesh)) {
        Log::Error("navigation mesh: the build failed");
        return false;
    }
    if (parts.pmesh->npolys == 0) {
        Log::Warning("navigation mesh: nothing walkable in the volume");
        return false;
    }
    // Detour's filter passes over a polygon whose flags stay 0.
    std::vector<unsigned short> flags(static_cast<size_t>(parts.pmesh->npolys), 0);
    for (int i = 0; i < parts.pmesh->npolys; ++i)
        if (parts.pmesh->areas[i] == RC_WALKABLE_AREA) flags[static_cast<size_t>(i)] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = parts.pmesh->verts;
    params.vertCount = parts.pmesh->nverts;
    params.polys = parts.pmesh->polys;
    params.polyAreas = parts.pmesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = parts.pmesh->npolys;
    params.nvp = parts.pmesh->nvp;
    params.detailMeshes = parts.dmesh->meshes;
    params.detailVerts = parts.dmesh->verts;
    params.detailVertsCount = parts.dmesh->nverts;
    params.detailTris = parts.dmesh->tris;
    params.detailTriCount = parts.dmesh->ntris;
    // Detour takes these three in world units, unlike the voxel counts given to Recast above.
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = agentClimb;
    rcVcopy(params.bmin, parts.pmesh->bmin);
    rcVcopy(params.bmax, parts.pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        Log::Error("navigation mesh: no Detour data");
        return false;
    }
    auto data = std::make_unique<Data>();
    data->mesh = dtAllocNavMesh();
    data->query = dtAllocNavMeshQuery();
    // With DT_TILE_FREE_DATA the mesh owns navData once init succeeds; until then it belongs to
    // this function, hence the dtFree on failure.
    if (!data->mesh || !data->query || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        Log::Error("navigation mesh: Detour refused the data");
        return false;
    }
    // 2048 bounds the nodes of one search; a search that runs out of them returns a partial path.
    if (dtStatusFailed(data->query->init(data->mesh, 2048))) {
        Log::Error("navigation mesh: no query");
        return false;
    }
    data->polygons = parts.pmesh->npolys;
    data_ = std::move(data);
    return true;
}

std::optional<NavMeshHit> NavMeshSurface::SamplePosition(Vec3 p, float maxDistance) const
{
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!data_ || !(maxDistance >= 0)) return std::nullopt;
    const float c[3] = {p.x, p.y, p.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(data_->query->findNearestPoly(c, extents, &data_->filter, &ref, nearest)) || !ref)
        return std::nullopt;
    Vec3 point{nearest[0], nearest[1], nearest[2]};
    float distance = (point - p).Length();
    // Detour searches a cube, whose corners lie further away than maxDistance. With 1, a point
    // offset by 0.8 in both x and z is inside the cube but about 1.13 away, and is refused.
    if (distance > maxDistance) return std::nullopt;
    return NavMeshHit{point, distance};
}

std::vector<Vec3> NavMeshSurface::FindPath(Vec3 from, Vec3 to, float searchExtent) const
{
    std::vector<Vec3> corners;
    if (!data_) return corners;
    auto& q = *data_->query;
    const float extents[3] = {searchExtent, searchExtent, searchExtent};
    const float s[3] = {from.x, from.y, from.z};
    const float e[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    if (dtStatusFailed(q.findNearestPoly(s, extents, &data_->filter, &startRef, startPos)) || !startRef) return corners;
    if (dtStatusFailed(q.findNearestPoly(e, extents, &data_->filter, &endRef, endPos)) || !endRef) return corners;
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(q.findPath(startRef, endRef, startPos, endPos, &data_->filter, polys, &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return corners;
    float target[3] = {endPos[0], endPos[1], endPos[2]};
    // A different last polygon means the end was not reached, so the target moves to the point of
    // that polygon closest to the wanted end.
    if (polys[polyCount - 1] != endRef) q.closestPointOnPoly(polys[polyCount - 1], endPos, target, nullptr);
    float straight[kMaxCorners * 3];
    int count = 0;
    // Pulls the polygon corridor into straight legs. The first corner is the snapped start, so an
    // agent standing off the mesh first walks onto it.
    if (dtStatusFailed(q.findStraightPath(startPos, target, polys, polyCount, straight, nullptr, nullptr, &count,
                                          kMaxCorners)))
        return corners;
    for (int i = 0; i < count; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return corners;
}

/* ------------------------------------------------------------ sampling */

std::optional<NavMeshHit> NavMesh::SamplePosition(Vec3 p, float maxDistance)
{
    std::optional<NavMeshHit> best;
    // The strict comparison lets the surface enabled earlier win a tie.
    for (auto* s : NavMeshSurface::ActiveSurfaces())
        if (auto hit = s->SamplePosition(p, maxDistance); hit && (!best || hit->distance < best->distance)) best = hit;
    return best;
}

bool NavMesh::HasAnyData()
{
    for (auto* s : NavMeshSurface::ActiveSurfaces())
        if (s->HasData()) return true;
    return false;
}

/* ------------------------------------------------------------ agent */

namespace {
// How far an agent may stand from the mesh and still count as on it, and how
// far its ends are looked for when it plans or warps.
constexpr float kOnMeshExtent = 0.5f;
// FindPath applies this per axis with no check of the straight distance, whereas Warp goes through
// SamplePosition, which does check it.
constexpr float kPlanExtent = 100.0f;
constexpr float kWarpExtent = 5.0f;
}  // namespace

// Takes the first enabled surface with data, not the nearest one, so with several surfaces the
// order of enabling decides.
NavMeshSurface* NavMeshAgent::Surface() const
{
    for (auto* s : NavMeshSurface::ActiveSurfaces())
        if (s->HasData()) return s;
    return nullptr;
}

float NavMeshAgent::RemainingDistance() const
{
    if (corners_.empty() || !Owner()) return 0;
    // Paths run on the mesh, so baseOffset is taken off first. An object at (0,1,0) with offset 1
    // and corners (3,0,0) and (3,0,4) has 3 + 4 = 7 left.
    Vec3 at = Owner()->WorldPosition() - Vec3{0, baseOffset, 0};
    float total = (corners_.front() - at).Length();
    for (size_t i = 1; i < corners_.size(); ++i) total += (corners_[i] - corners_[i - 1]).Length();
    return total;
}

bool NavMeshAgent::IsOnNavMesh() const
{
    auto* s = Surface();
    if (!s || !Owner()) return false;
    Vec3 at = Owner()->WorldPosition() - Vec3{0, baseOffset, 0};
    return s->SamplePosition(at, kOnMeshExtent).has_value();
}

bool NavMeshAgent::Plan(Vec3 target)
{
    auto* s = Surface();
    if (!s || !Owner()) return false;
    Vec3 at = Owner()->WorldPosition() - Vec3{0, baseOffset, 0};
    auto corners = s->FindPath(at, target, kPlanExtent);
    if (corners.empty()) return false;
    // State changes only after a path was found, so a failed plan leaves the old corners in place.
    corners_ = std::move(corners);
    plannedOn_ = Ref<NavMeshSurface>(s);
    plannedVersion_ = s->Version();
    return true;
}

bool NavMeshAgent::SetDestination(Vec3 target)
{
    if (!Plan(target)) return false;
    // Keeps the target as asked for, not its snapped point, so a later plan searches for it afresh
    // on the new mesh.
    destination_ = target;
    return true;
}

bool NavMeshAgent::Warp(Vec3 position)
{
    auto* s = Surface();
    if (!s || !Owner()) return false;
    auto hit = s->SamplePosition(position, kWarpExtent);
    if (!hit) return false;
    Owner()->SetWorldPosition(hit->position + Vec3{0, baseOffset, 0});
    corners_.clear();
    velocity_ = {};
    destination_ = hit->position;
    return true;
}

void NavMeshAgent::ResetPath()
{
    corners_.clear();
    velocity_ = {};
}

void NavMeshAgent::Update()
{
    // Cleared first, so that each early return below reports an agent that stands.
    velocity_ = {};
    if (corners_.empty() || !Owner()) return;
    auto* planned = plannedOn_.Get();
    if (!planned || planned->Version() != plannedVersion_ || !planned->HasData()) {
        // The mesh was built again: the old corners may cross new furniture.
        if (!Plan(destination_)) {
            // The destination is not tried again later; the caller has to set it anew.
            corners_.clear();
            return;
        }
    }
    // Tested after planning, so a stopped agent still keeps its path up to date with the mesh.
    if (isStopped_) return;
    double dt = Engine::Current() ? Engine::Current()->GetTime().DeltaTime() : 0.0;
    if (dt <= 0) return;
    Vec3 at = Owner()->WorldPosition() - Vec3{0, baseOffset, 0};
    Vec3 start = at;
    float budget = speed * static_cast<float>(dt);
    // Spends the frame's distance across corners. Speed 3.5 and dt 0.1 give 0.35: a corner 0.2
    // away is reached and removed, and the other 0.15 goes into the next leg.
    while (!corners_.empty() && budget > 0) {
        Vec3 to = corners_.front();
        float d = (to - at).Length();
        if (d <= budget) {
            at = to;
            budget -= d;
            corners_.erase(corners_.begin());
        } else {
            // Here d is greater than a positive budget, so the division cannot be by zero.
            at = at + (to - at) * (budget / d);
            budget = 0;
        }
    }
    Owner()->SetWorldPosition(at + Vec3{0, baseOffset, 0});
    // Measured from start to end in a straight line, so it falls below speed in a frame that turns
    // a corner or finishes the path.
    velocity_ = (at - start) / static_cast<float>(dt);
}

}  // namespace engine::nav
