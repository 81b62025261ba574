/*
 * Checks that DeepCopy reproduces vectors, a map and shared pointers without sharing storage with
 * the source. MakeGraph builds a graph in which one node is reachable by two paths, and SameNodes
 * compares nodes by content, so the tests can tell equal nodes from identical ones.
 */
#include "data/DeepCopy.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

// The tests fill this by position as an aggregate, so the order of the members matters.
struct Node {
    std::string name;
    std::vector<int> values;
    std::shared_ptr<Node> child;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(name, values, child);
    }
};

struct Graph {
    std::vector<float> weights;
    std::map<std::string, int> scores;
    std::shared_ptr<Node> first;
    std::shared_ptr<Node> second;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(weights, scores, first, second);
    }
};

// Recurses down child, so the chains must not form a cycle. When either pointer is null, the
// result is true only if both are.
bool SameNodes(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
    if (!a || !b) return !a && !b;
    return a->name == b->name && a->values == b->values && SameNodes(a->child, b->child);
}

Graph MakeGraph() {
    auto shared = std::make_shared<Node>(Node{"shared", {7, 8}, nullptr});
    Graph graph;
    graph.weights = {0.5f, -1.25f};
    graph.scores = {{"alpha", 1}, {"beta", 2}};
    graph.first = std::make_shared<Node>(Node{"first", {1, 2, 3}, shared});
    graph.second = shared;
    return graph;
}

TEST(DeepCopyTest, CopyEqualsTheOriginalAndKeepsSharing) {
    Graph original = MakeGraph();
    Graph copy = DeepCopy(original);
    EXPECT_EQ(copy.weights, original.weights);
    EXPECT_EQ(copy.scores, original.scores);
    EXPECT_TRUE(SameNodes(copy.first, original.first));
    EXPECT_TRUE(SameNodes(copy.second, original.second));
    // This compares addresses: both paths to the shared node must meet in one new node, not in two
    // equal ones.
    EXPECT_EQ(copy.first->child, copy.second);
    EXPECT_NE(copy.second, original.second);
}

TEST(DeepCopyTest, CopyIsIndependentOfTheOriginal) {
    Graph original = MakeGraph();
    Graph copy = DeepCopy(original);
    copy.weights.push_back(3.0f);
    copy.scores["alpha"] = 10;
    copy.first->values[0] = 100;
    copy.second->name = "changed";
    EXPECT_EQ(original.weights.size(), 2u);
    EXPECT_EQ(original.scores["alpha"], 1);
    EXPECT_EQ(original.first->values[0], 1);
    // The write through copy.second also shows at copy.first->child, since they are one node,
    // while the original's shared node keeps its name.
    EXPECT_EQ(original.first->child->name, "shared");
    EXPECT_EQ(copy.first->child->name, "changed");
}

TEST(DeepCopyTest, SharedPointerCopiesItsTargetAndNullStaysNull) {
    auto root = std::make_shared<Node>(Node{"root", {4}, std::make_shared<Node>(Node{"leaf", {}, nullptr})});
    std::shared_ptr<Node> copy = DeepCopy(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_TRUE(SameNodes(copy, root));
    EXPECT_NE(copy->child, root->child);

    // The argument is a typed null pointer, so the same overload as above has to cope with having
    // no target.
    EXPECT_EQ(DeepCopy(std::shared_ptr<Node>()), nullptr);
}

} // namespace
} // namespace eng
