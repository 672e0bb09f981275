// The world map's route search: between the two nodes farthest apart on the first campaign's authored map (its
// nodes and roads read from the map's template, as plain numbers, without a scene), and between opposite
// corners of generated maps of 100, 1,000 and 10,000 nodes (a grid of nodes with roads to the right and down
// and one diagonal in three), every node enabled. The search keeps its scratch space between calls, as the
// map's walk does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/map/map_graph.h"
#include "campaign/map/road_path.h"

namespace {

using Kestrava::MapGraph;
using Kestrava::MapNodeId;

engine::Vec2 Vec(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// The node named by a reference "Map/Nodes/<name>".
std::string RefName(const nlohmann::json& ref) {
    const std::string path = ref.at("ref").get<std::string>();
    return path.substr(path.rfind('/') + 1);
}

MapGraph AuthoredMap() {
    std::ifstream in(std::filesystem::path(KESTRAVA_ASSETS_DIR) / "Tome 1" / "WorldMap" / "Map.json");
    const nlohmann::json map = nlohmann::json::parse(in);
    MapGraph graph;
    const nlohmann::json* nodes = nullptr;
    for (const auto& child : map["children"])
        if (child["name"] == "Nodes") nodes = &child["children"];
    std::map<std::string, MapNodeId> ids;
    for (const auto& node : *nodes) ids[node["name"]] = graph.AddNode({node["name"], Vec(node["position"])});
    // In the order the map registers them: each node's authored roads, then those made for its connections.
    for (const auto& node : *nodes) {
        for (const auto& child : node.value("children", nlohmann::json::array()))
            for (const auto& component : child.value("components", nlohmann::json::array())) {
                if (component["type"] != "Road") continue;
                const MapNodeId from = ids[RefName(component["from"])], to = ids[RefName(component["to"])];
                Kestrava::RoadShape shape{
                    component.value("isBezier", false), {}, Vec(component["a"]), Vec(component["b"])};
                for (const auto& m : component.value("midpoints", nlohmann::json::array()))
                    shape.midpoints.push_back({Vec(m["offset"]), Vec(m["tangent"])});
                Kestrava::MapGraphRoad road{
                    from, to, Kestrava::MakeRoadPath(shape, graph.node(to).position - graph.node(from).position), 0};
                road.length = Kestrava::PathLength(road.path);
                graph.AddRoad(std::move(road));
            }
        for (const auto& component : node["components"])
            if (component["type"] == "Node" && component.contains("connections"))
                for (const auto& to : component["connections"])
                    graph.AddStraightRoad(ids[node["name"]], ids[RefName(to)]);
    }
    return graph;
}

// The two nodes the most roads apart.
std::pair<MapNodeId, MapNodeId> FarthestPair(const MapGraph& graph) {
    std::pair<MapNodeId, MapNodeId> best{0, 0};
    std::size_t longest = 0;
    for (std::size_t a = 0; a < graph.nodeCount(); ++a)
        for (std::size_t b = 0; b < graph.nodeCount(); ++b) {
            const auto route = Kestrava::FindMapRoute(graph, static_cast<MapNodeId>(a), static_cast<MapNodeId>(a),
                                                      static_cast<MapNodeId>(b), false);
            if (route && route->size() > longest) {
                longest = route->size();
                best = {static_cast<MapNodeId>(a), static_cast<MapNodeId>(b)};
            }
        }
    return best;
}

MapGraph GeneratedMap(int nodes) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nodes))));
    MapGraph graph;
    for (int i = 0; i < nodes; ++i)
        graph.AddNode({std::to_string(i), {static_cast<float>(i % side) * 100, -static_cast<float>(i / side) * 100}});
    for (int i = 0; i < nodes; ++i) {
        const bool right = i % side + 1 < side && i + 1 < nodes, down = i + side < nodes;
        if (right) graph.AddStraightRoad(i, i + 1);
        if (down) graph.AddStraightRoad(i, i + side);
        if (right && down && i % 3 == 0) graph.AddStraightRoad(i, i + side + 1);
    }
    return graph;
}

void Run(benchmark::State& state, const MapGraph& graph, MapNodeId from, MapNodeId to) {
    Kestrava::MapSearchScratch scratch;
    std::size_t length = 0;
    for (auto _ : state) {
        auto route = Kestrava::FindMapRoute(graph, from, from, to, false, scratch);
        length = route ? route->size() : 0;
        benchmark::DoNotOptimize(route);
    }
    state.counters["nodes"] = static_cast<double>(graph.nodeCount());
    state.counters["roads"] = static_cast<double>(graph.roadCount());
    state.counters["route"] = static_cast<double>(length);
    state.SetComplexityN(static_cast<benchmark::IterationCount>(graph.nodeCount() + graph.roadCount()));
}

void BM_MapPathAuthored(benchmark::State& state) {
    static const MapGraph graph = AuthoredMap();
    static const auto ends = FarthestPair(graph);
    Run(state, graph, ends.first, ends.second);
}
BENCHMARK(BM_MapPathAuthored)->Name("BM_MapPath/authored")->Unit(benchmark::kMicrosecond);

void BM_MapPath(benchmark::State& state) {
    const MapGraph graph = GeneratedMap(static_cast<int>(state.range(0)));
    Run(state, graph, 0, static_cast<MapNodeId>(graph.nodeCount() - 1));
}
BENCHMARK(BM_MapPath)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
