// The evaluators at their seam, vo_attribDispatch: maps of every target and order against
// points computed in double precision from the Bernstein form, colour clamping, rational maps
// and auto normals, the mesh walkers' begin modes and vertex order, grids with no segments,
// errors and a failed allocation leaving the map as it was, the current values kept around an
// evaluation, and glGetMap of every target in its three forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "kernel32.h"
#include "memory.h"
#include "query_map.h"
#include "state_block.h"
#include "vex/evalVex.h"

namespace {

// One call through the vertex operations.
struct Issued {
  // Tex stands for the one- to four-component texture calls alike, told apart by n, while the two
  // vertex sizes have kinds of their own.
  enum Kind { Begin, Color, Index, Normal, Tex, Vertex3, Vertex4, End } kind;
  int n;  // components
  // A float converts to double without rounding, so a test can compare these values exactly where
  // the expected number is exact.
  double v[4];
  GLenum mode;
};

// The recording functions are plain function pointers with no argument for a test object, so the
// log has to live at namespace scope. SetUp empties it, and a test clears it again before each
// evaluation it wants to look at alone.
std::vector<Issued> issued;

// Components from n upward stay 0, and mode is 0 because it has a meaning only for Begin.
void Put(Issued::Kind kind, int n, const float* v) {
  Issued e{kind, n, {0, 0, 0, 0}, 0};
  for (int i = 0; i < n; ++i) e.v[i] = v[i];
  issued.push_back(e);
}

// Kind and size are template arguments so that each instance is a function with the plain
// signature a table slot needs. The slot that was called then shows in the log as kind and n.
template <Issued::Kind K, int N>
void Record(const GLfloat* v) {
  Put(K, N, v);
}
// The evaluators are expected to hand their vertices on as floats. A call to either double entry
// fails the test and leaves nothing in the log.
void RecordVertex3d(const GLdouble*) { ADD_FAILURE() << "double vertex"; }
void RecordVertex4d(const GLdouble*) { ADD_FAILURE() << "double vertex"; }
void RecordBegin(GLenum mode) { issued.push_back({Issued::Begin, 0, {}, mode}); }
void RecordEnd() { issued.push_back({Issued::End, 0, {}, 0}); }

// The initialisers go by position, so their order must follow the member order of VO_VertexOps. A
// swapped pair of the same signature would still compile and record the wrong kind.
const VO_VertexOps kRecorder = {
    RecordBegin,          Record<Issued::Color, 4>,   Record<Issued::Index, 1>,
    Record<Issued::Normal, 3>, Record<Issued::Tex, 1>, Record<Issued::Tex, 2>,
    Record<Issued::Tex, 3>,    Record<Issued::Tex, 4>, Record<Issued::Vertex3, 3>,
    RecordVertex3d,       Record<Issued::Vertex4, 4>, RecordVertex4d,
    RecordEnd,
};

// ---- Double-precision reference -----------------------------------------------------------

double Bernstein(int n, int i, double t) {  // degree n
  // Builds the binomial coefficient n over i as a running product. After step k it equals n-i+k
  // over k, a whole number, so the division leaves no remainder: for n = 3, i = 2 it goes 1, 2, 3.
  double c = 1.0;
  for (int k = 1; k <= i; ++k) c = c * (n - i + k) / k;
  // pow(0, 0) is 1, so at t = 0 the first point has weight 1 and at t = 1 the last one has. The
  // exponents are whole numbers, so a t outside 0..1 works too.
  return c * std::pow(t, i) * std::pow(1.0 - t, n - i);
}

// The derivative is n times the difference of two neighbours of degree n - 1. At i = 0 and i = n
// one neighbour does not exist and counts as 0: for n = 1 the results are -1 and 1, the slopes of
// 1 - t and t.
double BernsteinDeriv(int n, int i, double t) {
  if (n == 0) return 0.0;
  const double a = i > 0 ? Bernstein(n - 1, i - 1, t) : 0.0;
  const double b = i < n ? Bernstein(n - 1, i, t) : 0.0;
  return n * (a - b);
}

// The reference for a one-dimensional map: order points of k components each, weighted by the
// Bernstein polynomials of degree order - 1.
struct Map1 {
  int k, order;
  double u1, u2;
  std::vector<float> points;  // dense
  std::vector<double> At(double u) const {
    // u is not clamped to the domain, so a value outside it extrapolates the polynomial. With the
    // domain -0.5..1.5, u = 2 gives t = 1.25 and u = -1 gives t = -0.25.
    const double t = (u - u1) / (u2 - u1);
    std::vector<double> out(k, 0.0);
    for (int i = 0; i < order; ++i) {
      for (int c = 0; c < k; ++c) out[c] += Bernstein(order - 1, i, t) * points[i * k + c];
    }
    return out;
  }
};

// The reference for a two-dimensional map, a tensor product: each point is weighted by one
// polynomial in u times one in v.
struct Map2 {
  int k, uorder, vorder;
  double u1, u2, v1, v2;
  std::vector<float> points;  // (i * vorder + j) * k
  // With du, dv: the derivatives by the parameters t of the unit square.
  std::vector<double> At(double u, double v, std::vector<double>* du = nullptr,
                         std::vector<double>* dv = nullptr) const {
    const double tu = (u - u1) / (u2 - u1);
    const double tv = (v - v1) / (v2 - v1);
    std::vector<double> out(k, 0.0), a(k, 0.0), b(k, 0.0);
    for (int i = 0; i < uorder; ++i) {
      for (int j = 0; j < vorder; ++j) {
        for (int c = 0; c < k; ++c) {
          const double p = points[(i * vorder + j) * k + c];
          out[c] += Bernstein(uorder - 1, i, tu) * Bernstein(vorder - 1, j, tv) * p;
          // Only one of the two factors depends on each parameter, so a partial derivative
          // differentiates that factor and leaves the other as it is.
          a[c] += BernsteinDeriv(uorder - 1, i, tu) * Bernstein(vorder - 1, j, tv) * p;
          b[c] += Bernstein(uorder - 1, i, tu) * BernsteinDeriv(vorder - 1, j, tv) * p;
        }
      }
    }
    if (du != nullptr) *du = a;
    if (dv != nullptr) *dv = b;
    return out;
  }
};

// Repeatable points in eighths, from -9/8 to 13/8, which a float holds exactly. They go below 0
// and above 1, so colour maps made from them can need clamping. With seed 0 the first two are
// -1.125 and 0.625.
std::vector<float> Points(int count, int seed) {
  std::vector<float> p;
  for (int i = 0; i < count; ++i) p.push_back(static_cast<float>(((i * 37 + seed * 11) % 23) - 9) / 8.0f);
  return p;
}

// The tolerance is absolute near zero and grows with the value: 2e-5 for 0, 1.6e-4 for 7. The size
// check returns from this helper only, so a caller carries on after it fails.
void ExpectNear(const Issued& e, const std::vector<double>& want, double scale = 1.0) {
  ASSERT_EQ(e.n, static_cast<int>(want.size()));
  for (int c = 0; c < e.n; ++c) {
    EXPECT_NEAR(e.v[c], want[c] * scale, 2e-5 * (1.0 + std::fabs(want[c] * scale))) << "component " << c;
  }
}

// Puts the recorder in place of the context's vertex operations, so that a test sees the calls an
// evaluation makes instead of their effect. State is set and read directly in vo_liveState.
class EvaluatorsTest : public dispatch_test::CurrentContextWorld {
 protected:
  void SetUp() override {
    CurrentContextWorld::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before the live state is touched.
    if (HasFatalFailure()) return;
    issued.clear();
    // Kept for TearDown, and for the test that needs evaluations to reach the real current values.
    realOps = vo_liveState.attribDispatch;
    vo_liveState.attribDispatch = &kRecorder;
  }
  void TearDown() override {
    // The real table goes back before the base class takes the context down, so that teardown does
    // not run through the recorder.
    vo_liveState.attribDispatch = realOps;
    CurrentContextWorld::TearDown();
  }
  static void Enable(GLenum capability) { VO_Enable(capability); }
  // Returns the pending error and clears both fields that hold one, so the next check sees only
  // errors raised after this call.
  static GLenum TakeError() {
    const GLenum e = vo_liveState.errorCode;
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    return e;
  }
  // Issued calls of one kind.
  static std::vector<Issued> Of(Issued::Kind kind) {
    std::vector<Issued> found;
    for (const Issued& e : issued) {
      if (e.kind == kind) found.push_back(e);
    }
    return found;
  }
  const VO_VertexOps* realOps = nullptr;
};

// Components per target, indexed by the target's distance from GL_MAP1_COLOR_4 or GL_MAP2_COLOR_4.
// The two families list their targets in the same order, so one table serves both.
constexpr int kK[9] = {4, 1, 3, 1, 2, 3, 4, 3, 4};

// ---- One-dimensional maps ---------------------------------------------------------------------

struct TargetCase {
  // The distance from GL_MAP1_COLOR_4, which also indexes kK and KindOf.
  uint32_t index;
  int order;
};

class Map1Test : public EvaluatorsTest, public ::testing::WithParamInterface<TargetCase> {};

// The kind of call a target's value is issued as.
Issued::Kind KindOf(uint32_t index) {
  switch (index) {
    case 0: return Issued::Color;
    case 1: return Issued::Index;
    case 2: return Issued::Normal;
    case 7: return Issued::Vertex3;
    case 8: return Issued::Vertex4;
    // Indexes 3 to 6 are the texture targets with one to four components.
    default: return Issued::Tex;
  }
}

TEST_P(Map1Test, TheMapIssuesItsBernsteinValue) {
  const TargetCase c = GetParam();
  const int k = kK[c.index];
  const Map1 map{k, c.order, -0.5, 1.5, Points(k * c.order, static_cast<int>(c.index))};
  if (c.index == 1) {
    // Indexes go out in colour-index mode only.
    vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
  }
  // The points go in with a stride of k + 1 and 99 in each gap, so a map that ignored the stride
  // would give values far off. The vector is static because the lambda returns a pointer into it,
  // which must stay valid until VO_Map1f has read it.
  VO_Map1f(GL_MAP1_COLOR_4 + c.index, -0.5f, 1.5f, k + 1, c.order, [&] {
    static std::vector<float> strided;
    strided.assign((k + 1) * c.order, 99.0f);
    for (int i = 0; i < c.order; ++i) {
      for (int j = 0; j < k; ++j) strided[i * (k + 1) + j] = map.points[i * k + j];
    }
    return strided.data();
  }());
  ASSERT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
  Enable(GL_MAP1_COLOR_4 + c.index);
  // Both ends of the domain, two values inside it, and 2 and -1 outside it, where the polynomial
  // is expected to carry on rather than stop at the end.
  for (float u : {-0.5f, 0.0f, 0.3f, 1.5f, 2.0f, -1.0f}) {
    SCOPED_TRACE(u);
    issued.clear();
    VO_EvalCoord1f(u);
    ASSERT_FALSE(issued.empty());
    // The evaluated value comes first. Calls that put a current value back may follow it, so the
    // size of the log is not checked here.
    const Issued& e = issued[0];
    EXPECT_EQ(e.kind, KindOf(c.index));
    std::vector<double> want = map.At(u);
    // Colours are clamped on their way out, so the reference has to be clamped before the
    // comparison.
    if (c.index == 0) {
      for (double& w : want) w = std::min(1.0, std::max(0.0, w));
    }
    ExpectNear(e, want);
  }
}

// Nine targets by four orders give 36 cases. Order 1 is a constant and order 4 a cubic.
std::vector<TargetCase> Map1Cases() {
  std::vector<TargetCase> cases;
  for (uint32_t index = 0; index < 9; ++index) {
    for (int order : {1, 2, 3, 4}) cases.push_back({index, order});
  }
  return cases;
}

// Test names must be unique and free of punctuation, so both numbers are joined to words, as in
// Target7Order3.
INSTANTIATE_TEST_SUITE_P(Targets, Map1Test, ::testing::ValuesIn(Map1Cases()),
                         [](const auto& info) {
                           return "Target" + std::to_string(info.param.index) + "Order" +
                                  std::to_string(info.param.order);
                         });

// The one Bernstein polynomial of degree 0 is 1 for any t, so the value is the point itself
// however far u lies outside the domain. Five evaluations make exactly five calls, so a vertex map
// brings no call that puts something back.
TEST_F(EvaluatorsTest, AnOrderOneMapIsConstantEverywhere) {
  const GLfloat point[3] = {0.25f, -2.0f, 7.0f};
  VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 1, point);
  Enable(GL_MAP1_VERTEX_3);
  for (float u : {-10.0f, 0.0f, 0.5f, 1.0f, 33.0f}) VO_EvalCoord1f(u);
  ASSERT_EQ(issued.size(), 5u);
  for (const Issued& e : issued) ExpectNear(e, {0.25, -2.0, 7.0});
}

// Colours clamp to 0..1, -0.0 included; indexes do not.
TEST_F(EvaluatorsTest, ColourValuesAreClampedAndIndexesAreNot) {
  const GLfloat colour[4] = {1.5f, -0.2f, -0.0f, 0.5f};
  VO_Map1f(GL_MAP1_COLOR_4, 0.0f, 1.0f, 4, 1, colour);
  Enable(GL_MAP1_COLOR_4);
  VO_EvalCoord1f(0.5f);
  ASSERT_EQ(issued.size(), 2u);  // the value, then the current colour put back
  EXPECT_EQ(issued[0].v[0], 1.0);
  EXPECT_EQ(issued[0].v[1], 0.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows whether the clamp turned it into a
  // positive zero.
  EXPECT_FALSE(std::signbit(issued[0].v[2]));
  EXPECT_EQ(issued[0].v[3], 0.5);
  // The colour map stays enabled from here on, so the first call being an index also shows that
  // the mode decides which of the two goes out first.
  vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
  const GLfloat index[1] = {300.5f};
  VO_Map1f(GL_MAP1_INDEX, 0.0f, 1.0f, 1, 1, index);
  Enable(GL_MAP1_INDEX);
  issued.clear();
  VO_EvalCoord1f(0.5f);
  ASSERT_EQ(issued.size(), 2u);
  EXPECT_EQ(issued[0].kind, Issued::Index);
  EXPECT_EQ(issued[0].v[0], 300.5);
}

// The four-component texture map wins over the two-component one, VERTEX_4 over VERTEX_3, and
// the order is colour, texture coordinates, normal, vertex.
TEST_F(EvaluatorsTest, OneMapOfEachKindIsIssuedInOrder) {
  // With all nine maps enabled, each kind has to settle on one. The index map is enabled as well
  // but must stay silent, since the context is not in colour-index mode.
  for (uint32_t i = 0; i < 9; ++i) {
    const GLfloat p[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    VO_Map1f(GL_MAP1_COLOR_4 + i, 0.0f, 1.0f, 4, 1, p);
    Enable(GL_MAP1_COLOR_4 + i);
  }
  VO_EvalCoord1f(0.5f);
  // The component count is kept beside the kind, as Tex alone would not tell the four-component
  // map from the others.
  std::vector<std::pair<Issued::Kind, int>> kinds;
  for (const Issued& e : issued) kinds.emplace_back(e.kind, e.n);
  // Then the current colour, normal and texture coordinates are put back.
  const std::vector<std::pair<Issued::Kind, int>> want = {
      {Issued::Color, 4}, {Issued::Tex, 4}, {Issued::Normal, 3}, {Issued::Vertex4, 4},
      {Issued::Color, 4}, {Issued::Normal, 3}, {Issued::Tex, 4}};
  EXPECT_EQ(kinds, want);
}

TEST_F(EvaluatorsTest, WithoutAVertexMapNoVertexIsIssued) {
  const GLfloat n[3] = {1.0f, 0.0f, 0.0f};
  VO_Map1f(GL_MAP1_NORMAL, 0.0f, 1.0f, 3, 1, n);
  Enable(GL_MAP1_NORMAL);
  VO_EvalCoord1f(0.5f);
  EXPECT_TRUE(Of(Issued::Vertex3).empty());
  EXPECT_TRUE(Of(Issued::Vertex4).empty());
  // The normal, then the current normal put back.
  ASSERT_EQ(Of(Issued::Normal).size(), 2u);
  // (0, 0, 1) is the normal that was current before, unlike the map's (1, 0, 0), so the second
  // call must be the one that restores it.
  ExpectNear(Of(Issued::Normal)[1], {0.0, 0.0, 1.0});
}

// ---- Two-dimensional maps ---------------------------------------------------------------------

struct Target2Case {
  uint32_t index;
  int uorder, vorder;
};

class Map2Test : public EvaluatorsTest, public ::testing::WithParamInterface<Target2Case> {};

TEST_P(Map2Test, TheMapIssuesItsBernsteinValue) {
  const Target2Case c = GetParam();
  const int k = kK[c.index];
  // Neither domain is the unit interval and the two differ in length, so a parameter scaled by the
  // wrong domain shows up.
  const Map2 map{k, c.uorder, c.vorder, 1.0, 3.0, -1.0, 0.0,
                 Points(k * c.uorder * c.vorder, static_cast<int>(c.index) + 5)};
  if (c.index == 1) vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
  // Points given with u running fastest: ustride k, vstride k * uorder.
  std::vector<float> given(k * c.uorder * c.vorder);
  // Transposes the reference points, where v runs fastest, into the order given to the call. With
  // k = 3 and orders 2 by 3, point i = 1, j = 0 starts at 9 in the reference and at 3 in the given
  // array.
  for (int i = 0; i < c.uorder; ++i) {
    for (int j = 0; j < c.vorder; ++j) {
      for (int m = 0; m < k; ++m) {
        given[(j * c.uorder + i) * k + m] = map.points[(i * c.vorder + j) * k + m];
      }
    }
  }
  VO_Map2f(GL_MAP2_COLOR_4 + c.index, 1.0f, 3.0f, k, c.uorder, -1.0f, 0.0f, k * c.uorder,
           c.vorder, given.data());
  ASSERT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
  Enable(GL_MAP2_COLOR_4 + c.index);
  // The last pair lies outside both domains, at 1.5 and 2 in unit parameters, and is expected to
  // extrapolate.
  for (auto [u, v] : {std::pair{1.0f, -1.0f}, {2.5f, -0.25f}, {3.0f, 0.0f}, {4.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << u << ", " << v);
    issued.clear();
    VO_EvalCoord2f(u, v);
    ASSERT_FALSE(issued.empty());
    EXPECT_EQ(issued[0].kind, KindOf(c.index));
    std::vector<double> want = map.At(u, v);
    if (c.index == 0) {
      for (double& w : want) w = std::min(1.0, std::max(0.0, w));
    }
    ExpectNear(issued[0], want);
  }
}

std::vector<Target2Case> Map2Cases() {
  std::vector<Target2Case> cases;
  for (uint32_t index = 0; index < 9; ++index) {
    // Apart from the constant map the two orders differ, so swapping u and v cannot go unnoticed.
    for (auto [uo, vo] : {std::pair{1, 1}, {2, 3}, {4, 2}, {3, 4}}) cases.push_back({index, uo, vo});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, Map2Test, ::testing::ValuesIn(Map2Cases()),
                         [](const auto& info) {
                           return "Target" + std::to_string(info.param.index) + "Orders" +
                                  std::to_string(info.param.uorder) +
                                  std::to_string(info.param.vorder);
                         });

TEST_F(EvaluatorsTest, AFlatPatchHasTheAutoNormalZOne) {
  // The patch's value is (u, v, 0). Its derivatives are (1, 0, 0) along u and (0, 1, 0) along v,
  // and their cross product in that order is (0, 0, 1); the other order would give z = -1.
  const GLfloat patch[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};  // i along u: ustride 6
  VO_Map2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 6, 2, 0.0f, 1.0f, 3, 2, patch);
  Enable(GL_MAP2_VERTEX_3);
  Enable(GL_AUTO_NORMAL);
  for (float u : {0.0f, 0.3f, 1.0f}) {
    for (float v : {0.0f, 0.7f, 1.0f}) {
      issued.clear();
      VO_EvalCoord2f(u, v);
      ASSERT_GE(issued.size(), 2u);
      // The normal has to come before its vertex, since a vertex takes the attributes that are
      // current when it is issued.
      ASSERT_EQ(issued[0].kind, Issued::Normal);
      EXPECT_EQ(issued[0].v[0], 0.0);
      EXPECT_EQ(issued[0].v[1], 0.0);
      EXPECT_EQ(issued[0].v[2], 1.0);
      ASSERT_EQ(issued[1].kind, Issued::Vertex3);
      ExpectNear(issued[1], {u, v, 0.0});
    }
  }
}

// A rational patch: the position keeps its w; the normal is du x dv of P_w D - P D_w.
TEST_F(EvaluatorsTest, ARationalPatchsAutoNormalUsesTheRationalDerivatives) {
  // Three points along u by two along v, four components each. The w values differ between points,
  // so the derivative of w is not zero and its term in the normal really counts.
  const Map2 map{4, 3, 2, 0.0, 1.0, 0.0, 1.0,
                 {0, 0, 0, 1, 0, 1, 0.5f, 2, 1, 0, 0.25f, 1.5f, 1, 1, 0, 1, 2, 0, 1, 2, 2, 2, 0, 2}};
  VO_Map2f(GL_MAP2_VERTEX_4, 0.0f, 1.0f, 8, 3, 0.0f, 1.0f, 4, 2, map.points.data());
  Enable(GL_MAP2_VERTEX_4);
  Enable(GL_AUTO_NORMAL);
  for (auto [u, v] : {std::pair{0.25, 0.5}, {0.75, 0.1}}) {
    issued.clear();
    VO_EvalCoord2f(static_cast<float>(u), static_cast<float>(v));
    std::vector<double> du, dv;
    const std::vector<double> p = map.At(u, v, &du, &dv);
    // The basis derivatives carry no factor of the degree.
    for (int c = 0; c < 4; ++c) {
      // The reference derivatives do include the degree, 2 along u and 1 along v, so it is divided
      // out again. This changes the length of the normal and not its direction, and the length
      // matters because the expected normal is not normalised.
      du[c] /= 2.0;
      dv[c] /= 1.0;
    }
    // The quotient rule for P / w without the division by w squared. Only the first three
    // components are overwritten, so the derivative of w in the fourth is still intact for each of
    // them.
    for (std::vector<double>* d : {&du, &dv}) {
      for (int c = 0; c < 3; ++c) (*d)[c] = p[3] * (*d)[c] - p[c] * (*d)[3];
    }
    const std::vector<double> n = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                                   du[0] * dv[1] - du[1] * dv[0]};
    ASSERT_EQ(issued.size(), 3u);  // and the current normal put back
    ExpectNear(issued[0], n);
    EXPECT_EQ(issued[1].kind, Issued::Vertex4);
    ExpectNear(issued[1], p);
  }
}

// ---- Meshes -----------------------------------------------------------------------------

class MeshTest : public EvaluatorsTest {
 protected:
  // VERTEX_3 maps whose value is (u, v, 0) and (u, 0, 0).
  void SetUp() override {
    EvaluatorsTest::SetUp();
    if (HasFatalFailure()) return;
    const GLfloat line[] = {0, 0, 0, 1, 0, 0};
    VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 2, line);
    const GLfloat patch[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
    VO_Map2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 6, 2, 0.0f, 1.0f, 3, 2, patch);
    Enable(GL_MAP1_VERTEX_3);
    Enable(GL_MAP2_VERTEX_3);
  }
  // The begin modes and vertices issued, as (u, v) of the identity patch.
  static std::vector<std::vector<std::pair<double, double>>> Strips(std::vector<GLenum>* modes) {
    // Splits the log at each Begin and skips the other kinds. A vertex needs a Begin before it, as
    // it is added to the latest strip, and modes should come in empty because it is only appended
    // to.
    std::vector<std::vector<std::pair<double, double>>> strips;
    for (const Issued& e : issued) {
      if (e.kind == Issued::Begin) {
        modes->push_back(e.mode);
        strips.emplace_back();
      } else if (e.kind == Issued::Vertex3) {
        strips.back().emplace_back(e.v[0], e.v[1]);
      }
    }
    return strips;
  }
};

TEST_F(MeshTest, Mesh1WalksTheGridLinesInAscendingOrder) {
  VO_MapGrid1f(4, 0.0f, 1.0f);
  for (GLenum mode : {GLenum(GL_POINT), GLenum(GL_LINE)}) {
    issued.clear();
    VO_EvalMesh1(mode, 1, 4);
    std::vector<GLenum> modes;
    const auto strips = Strips(&modes);
    ASSERT_EQ(modes, std::vector<GLenum>{mode == GL_POINT ? GLenum(GL_POINTS) : GLenum(GL_LINE_STRIP)});
    const std::vector<std::pair<double, double>> want = {{0.25, 0}, {0.5, 0}, {0.75, 0}, {1.0, 0}};
    EXPECT_EQ(strips[0], want);
  }
  // A one-dimensional map has nothing to fill, so GL_FILL is refused before any Begin goes out.
  issued.clear();
  VO_EvalMesh1(GL_FILL, 0, 1);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_TRUE(issued.empty());
}

TEST_F(MeshTest, AGridWithoutSegmentsIssuesNothing) {
  // Zero segments is a valid grid and raises no error. The meshes over it must not issue even an
  // empty Begin and End pair.
  VO_MapGrid1f(0, 0.0f, 1.0f);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
  VO_EvalMesh1(GL_LINE, 0, 3);
  // One direction without segments is enough to silence the mesh, although u has three here.
  VO_MapGrid2f(3, 0.0f, 1.0f, 0, 0.0f, 1.0f);
  VO_EvalMesh2(GL_FILL, 0, 3, 0, 3);
  VO_EvalMesh2(GL_LINE, 0, 3, 0, 3);
  VO_EvalMesh2(GL_POINT, 0, 3, 0, 3);
  EXPECT_TRUE(issued.empty());
  VO_MapGrid2f(-1, 0.0f, 1.0f, 1, 0.0f, 1.0f);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_INVALID_VALUE));
  // The refused call asked for one segment along v. The 0 from the accepted call before it shows
  // that the grid was left alone.
  EXPECT_EQ(vo_liveState.mapGrid2.vn, 0);
}

TEST_F(MeshTest, EvalPointAtTheLastLineIsTheDomainEnd) {
  VO_MapGrid1f(3, 0.1f, 0.7f);  // 3 x 0.2 + 0.1 need not round to 0.7
  VO_EvalPoint1(3);
  ASSERT_EQ(issued.size(), 1u);
  EXPECT_EQ(issued[0].v[0], static_cast<double>(0.7f));
}

TEST_F(MeshTest, FillStripsRunTheirColumnsDownward) {
  VO_MapGrid2f(1, 0.0f, 1.0f, 1, 0.0f, 1.0f);
  VO_EvalMesh2(GL_FILL, 0, 1, 0, 1);
  std::vector<GLenum> modes;
  const auto strips = Strips(&modes);
  ASSERT_EQ(modes, std::vector<GLenum>{GL_QUAD_STRIP});
  // From the highest j to the lowest, with column i before column i + 1 in each row.
  const std::vector<std::pair<double, double>> want = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  EXPECT_EQ(strips[0], want);
}

// The walkers' vertex order by their rules, for grids narrower and wider than the row cache.
std::vector<std::vector<std::pair<int, int>>> Expected(GLenum mode, int i1, int i2, int j1,
                                                       int j2) {
  std::vector<std::vector<std::pair<int, int>>> strips;
  if (mode == GL_POINT) {
    // The points of the whole range share a single Begin.
    strips.emplace_back();
    for (int i = i1; i <= i2; ++i)
      for (int j = j1; j <= j2; ++j) strips.back().emplace_back(i, j);
  } else if (mode == GL_FILL) {
    // One strip for each pair of neighbouring columns, so a range with i2 at or below i1 gives
    // none.
    for (int i = i1; i < i2; ++i) {
      strips.emplace_back();
      for (int j = j2; j >= j1; --j) {
        strips.back().emplace_back(i, j);
        strips.back().emplace_back(i + 1, j);
      }
    }
  } else if (i2 >= i1) {
    // Each grid vertex left of the last column starts a strip that comes down from j + 1 to j and
    // then goes across to i + 1; in the top row only the step across remains. The last column
    // follows as one strip. For a single cell that is (0,1) (0,0) (1,0), then (0,1) (1,1), then
    // (1,1) (1,0): four edges, each drawn once.
    for (int i = i1; i < i2; ++i) {
      for (int j = j1; j <= j2; ++j) {
        strips.emplace_back();
        if (j != j2) strips.back().emplace_back(i, j + 1);
        strips.back().emplace_back(i, j);
        strips.back().emplace_back(i + 1, j);
      }
    }
    strips.emplace_back();
    for (int j = j2; j >= j1; --j) strips.back().emplace_back(i2, j);
  }
  return strips;
}

struct MeshCase {
  GLenum mode;
  int un, vn, i1, i2, j1, j2;
};

class Mesh2Test : public MeshTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(Mesh2Test, TheWalkerIssuesTheGridVerticesInItsOrder) {
  const MeshCase c = GetParam();
  VO_MapGrid2f(c.un, 0.0f, 1.0f, c.vn, 0.0f, 1.0f);
  VO_EvalMesh2(c.mode, c.i1, c.i2, c.j1, c.j2);
  std::vector<GLenum> modes;
  const auto strips = Strips(&modes);
  const auto want = Expected(c.mode, c.i1, c.i2, c.j1, c.j2);
  ASSERT_EQ(strips.size(), want.size());
  const GLenum prim = c.mode == GL_POINT ? GL_POINTS : c.mode == GL_FILL ? GL_QUAD_STRIP : GL_LINE_STRIP;
  const float du = 1.0f / static_cast<float>(c.un);
  const float dv = 1.0f / static_cast<float>(c.vn);
  for (size_t s = 0; s < strips.size(); ++s) {
    EXPECT_EQ(modes[s], prim);
    ASSERT_EQ(strips[s].size(), want[s].size()) << "strip " << s;
    for (size_t k = 0; k < strips[s].size(); ++k) {
      const auto [i, j] = want[s][k];
      // The last grid line is taken as the domain's end itself and not as a product of steps,
      // which may round to something else.
      const double u = i == c.un ? 1.0 : static_cast<double>(static_cast<float>(i) * du);
      const double v = j == c.vn ? 1.0 : static_cast<double>(static_cast<float>(j) * dv);
      ASSERT_NEAR(strips[s][k].first, u, 1e-6) << "strip " << s << " vertex " << k;
      ASSERT_NEAR(strips[s][k].second, v, 1e-6) << "strip " << s << " vertex " << k;
    }
  }
}

// Besides full and partial ranges there is a line mesh with i1 equal to i2, which leaves just the
// one column strip, and ranges with i1 above i2, which give no strips. The line mesh over rows 10
// to 1400 has 2 x 1391 + 1 = 2783 strips.
const MeshCase kMeshes[] = {
    {GL_POINT, 3, 4, 0, 3, 1, 4},    {GL_FILL, 3, 4, 0, 3, 0, 4},
    {GL_LINE, 3, 4, 0, 3, 0, 4},     {GL_LINE, 3, 4, 2, 2, 1, 3},
    {GL_FILL, 2, 1500, 0, 2, 0, 1500}, {GL_LINE, 2, 1500, 0, 2, 10, 1400},
    {GL_FILL, 4, 4, 3, 1, 0, 4},     {GL_LINE, 4, 4, 3, 1, 0, 4},
};

INSTANTIATE_TEST_SUITE_P(Meshes, Mesh2Test, ::testing::ValuesIn(kMeshes));

// ---- Errors, allocation failure, queries -------------------------------------------------------

struct MapState {
  // Sized for the two-dimensional form; a one-dimensional map fills one order and two domain
  // values. The points of a queried map must fit in 64 floats.
  GLfloat order[2], domain[4], coeff[64];
  bool operator==(const MapState&) const = default;
};

MapState Query(GLenum target) {
  // Starting from zeros gives the entries a query does not write the same value each time, so two
  // results can be compared as a whole.
  MapState m{};
  VO_GetMapfv(target, GL_ORDER, m.order);
  VO_GetMapfv(target, GL_DOMAIN, m.domain);
  VO_GetMapfv(target, GL_COEFF, m.coeff);
  return m;
}

TEST_F(EvaluatorsTest, ARefusedMapLeavesTheMapAsItWas) {
  const GLfloat points[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const GLdouble dpoints[64] = {};
  VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 2.0f, 3, 4, points);
  VO_Map2f(GL_MAP2_NORMAL, 0.0f, 2.0f, 3, 2, 1.0f, 2.0f, 6, 2, points);
  ASSERT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
  // Taken after the accepted calls, these are what both maps must still be after each refusal.
  const MapState map1 = Query(GL_MAP1_VERTEX_3);
  const MapState map2 = Query(GL_MAP2_NORMAL);
  // The calls are plain function pointers, so the lambdas capture nothing and get the points as
  // arguments.
  struct Refused {
    const char* name;
    void (*call)(const GLfloat*, const GLdouble*);
    GLenum error;
  };
  const Refused refused[] = {
      {"Order31", [](const GLfloat* p, const GLdouble*) { VO_Map1f(GL_MAP1_VERTEX_3, 0, 1, 3, 31, p); },
       GL_INVALID_VALUE},
      {"Order0", [](const GLfloat* p, const GLdouble*) { VO_Map1f(GL_MAP1_VERTEX_3, 0, 1, 3, 0, p); },
       GL_INVALID_VALUE},
      {"EqualEnds", [](const GLfloat* p, const GLdouble*) { VO_Map1f(GL_MAP1_VERTEX_3, 1, 1, 3, 2, p); },
       GL_INVALID_VALUE},
      {"DoublesRoundingToOneFloat",
       [](const GLfloat*, const GLdouble* p) {
         // The ends differ as doubles, but floats near 1 are about 1e-7 apart, so both round to
         // 1.0f and the domain is empty once stored.
         VO_Map1d(GL_MAP1_VERTEX_3, 1.0, 1.0 + 1e-12, 3, 2, p);
       },
       GL_INVALID_VALUE},
      {"StrideBelowK", [](const GLfloat* p, const GLdouble*) { VO_Map1f(GL_MAP1_VERTEX_3, 0, 1, 2, 2, p); },
       GL_INVALID_VALUE},
      {"TwoDTarget", [](const GLfloat* p, const GLdouble*) { VO_Map1f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, p); },
       GL_INVALID_ENUM},
      {"Map2VStride",
       [](const GLfloat* p, const GLdouble*) { VO_Map2f(GL_MAP2_NORMAL, 0, 1, 3, 2, 0, 1, 2, 2, p); },
       GL_INVALID_VALUE},
      {"Map2VOrder",
       [](const GLfloat* p, const GLdouble*) { VO_Map2f(GL_MAP2_NORMAL, 0, 1, 3, 2, 0, 1, 6, 31, p); },
       GL_INVALID_VALUE},
      {"Map2OneDTarget",
       [](const GLfloat* p, const GLdouble*) { VO_Map2f(GL_MAP1_NORMAL, 0, 1, 3, 2, 0, 1, 6, 2, p); },
       GL_INVALID_ENUM},
      {"InBegin",
       [](const GLfloat* p, const GLdouble*) {
         vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
         // The target and the order are wrong here too, yet the error expected is the one for
         // being inside Begin, so that check has to come first. The next call has valid arguments
         // and is refused for the Begin alone.
         VO_Map1f(GL_MAP2_VERTEX_3, 0, 1, 3, 31, p);
         VO_Map2f(GL_MAP2_NORMAL, 0, 1, 3, 2, 0, 1, 6, 2, p);
         // Cleared before returning, as the queries that follow would be refused inside Begin as
         // well.
         vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
       },
       GL_INVALID_OPERATION},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    r.call(points, dpoints);
    EXPECT_EQ(TakeError(), r.error);
    // Both maps are compared after each call, so a refusal that disturbed the map it was not aimed
    // at would show too.
    EXPECT_EQ(Query(GL_MAP1_VERTEX_3), map1);
    EXPECT_EQ(Query(GL_MAP2_NORMAL), map2);
  }
}

TEST_F(EvaluatorsTest, AFailedAllocationLeavesTheMapAsItWas) {
  const GLfloat points[3 * 30] = {1, 2, 3};
  VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 2.0f, 3, 1, points);
  const MapState before = Query(GL_MAP1_VERTEX_3);
  const uint32_t blocks = platform::heap::LiveBlocks();
  // Makes the next allocation fail. Order 30 is still accepted, so the call gets as far as asking
  // for room for its 90 floats and reports lack of memory, not a bad value.
  platform::heap::FailNthCall(1);
  VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 30, points);
  platform::heap::ResetFailures();
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
  EXPECT_EQ(Query(GL_MAP1_VERTEX_3), before);
  // An unchanged count shows that the old points were not released and that no new block was left
  // behind.
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  // The old map must still evaluate and not only answer queries: it has order 1, so the result is
  // its single point.
  Enable(GL_MAP1_VERTEX_3);
  VO_EvalCoord1f(0.5f);
  ASSERT_EQ(issued.size(), 1u);
  ExpectNear(issued[0], {1, 2, 3});
}

// A map whose points could not be had when the context was made takes no part.
TEST_F(EvaluatorsTest, AMapWithoutPointsIsSkipped) {
  // Slot 7 belongs to the three-component vertex target. Freeing its points and clearing the
  // pointer brings about the state of a context whose allocation failed.
  VO_FreeMemory(vo_liveState.map1Points[7]);
  vo_liveState.map1Points[7] = nullptr;
  Enable(GL_MAP1_VERTEX_3);
  VO_EvalCoord1f(0.5f);
  EXPECT_TRUE(issued.empty());
  const GLfloat points[6] = {0, 0, 0, 2, 4, 6};
  // A later definition brings the map back without enabling it again. Halfway between (0, 0, 0)
  // and (2, 4, 6) the value is (1, 2, 3).
  VO_Map1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 2, points);
  VO_EvalCoord1f(0.5f);
  ASSERT_EQ(issued.size(), 1u);
  ExpectNear(issued[0], {1, 2, 3});
}

// A new context's maps, and glGetMap's three forms.
TEST_F(EvaluatorsTest, GlGetMapGivesEveryTargetInEachForm) {
  // Components a row leaves out are 0, and only the first kK[i] of each row are compared.
  const float defaults[9][4] = {{1, 1, 1, 1}, {1}, {0, 0, 1}, {0}, {0, 0}, {0, 0, 0},
                                {0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0, 1}};
  for (uint32_t i = 0; i < 9; ++i) {
    for (GLenum base : {GLenum(GL_MAP1_COLOR_4), GLenum(GL_MAP2_COLOR_4)}) {
      const bool two = base == GL_MAP2_COLOR_4;
      SCOPED_TRACE(testing::Message() << "target " << base + i);
      // Zeroed and longer than the four components a target can have, so that a write past the
      // last one can be seen.
      GLfloat f[8] = {};
      GLdouble d[8] = {};
      GLint n[8] = {};
      VO_GetMapfv(base + i, GL_COEFF, f);
      VO_GetMapdv(base + i, GL_COEFF, d);
      VO_GetMapiv(base + i, GL_COEFF, n);
      for (int c = 0; c < kK[i]; ++c) {
        EXPECT_EQ(f[c], defaults[i][c]);
        EXPECT_EQ(d[c], defaults[i][c]);
        EXPECT_EQ(n[c], static_cast<GLint>(defaults[i][c]));
      }
      EXPECT_EQ(f[kK[i]], 0.0f) << "nothing past the points";
      // The coefficients are still in n. Clearing it lets the second entry show that a
      // one-dimensional map reports a single order.
      n[0] = n[1] = 0;
      VO_GetMapiv(base + i, GL_ORDER, n);
      EXPECT_EQ(n[0], 1);
      EXPECT_EQ(n[1], two ? 1 : 0);
      VO_GetMapdv(base + i, GL_DOMAIN, d);
      EXPECT_EQ(d[0], 0.0);
      EXPECT_EQ(d[1], 1.0);
      if (two) {
        EXPECT_EQ(d[2], 0.0);
        EXPECT_EQ(d[3], 1.0);
      }
    }
  }
  // Truncation toward zero in the integer form.
  const GLfloat points[4] = {-1.75f, 2.9f, 0.5f, -0.5f};
  // Negative and positive fractions tell truncation from rounding down: -1.75 becomes -1 and -0.5
  // becomes 0, where rounding down would give -2 and -1.
  VO_Map2f(GL_MAP2_TEXTURE_COORD_2, -2.5f, 3.75f, 2, 2, -0.5f, 1.5f, 4, 1, points);
  GLint n[8] = {};
  VO_GetMapiv(GL_MAP2_TEXTURE_COORD_2, GL_COEFF, n);
  EXPECT_EQ(std::vector<GLint>(n, n + 4), (std::vector<GLint>{-1, 2, 0, 0}));
  VO_GetMapiv(GL_MAP2_TEXTURE_COORD_2, GL_DOMAIN, n);
  EXPECT_EQ(std::vector<GLint>(n, n + 4), (std::vector<GLint>{-2, 3, 0, 1}));
  GLfloat f[2] = {};
  VO_GetMapfv(GL_MAP2_TEXTURE_COORD_2, GL_ORDER, f);
  EXPECT_EQ(f[0], 2.0f);
  EXPECT_EQ(f[1], 1.0f);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
  // Errors write nothing.
  n[0] = 77;
  VO_GetMapiv(GL_MAP2_COLOR_4 + 9, GL_ORDER, n);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_INVALID_ENUM));
  VO_GetMapiv(GL_MAP1_COLOR_4, GL_MAP1_COLOR_4, n);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_INVALID_ENUM));
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  VO_GetMapiv(GL_MAP1_COLOR_4, GL_ORDER, n);
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_EQ(n[0], 77);
}

// ---- The current values around an evaluation (through the real vertex operations) --------------

TEST_F(EvaluatorsTest, AnEvaluationLeavesTheCurrentAttributesAsTheyWere) {
  // The recorder would only log the calls that put values back. With the real operations in place
  // they change the current values, which can then be read from the state.
  vo_liveState.attribDispatch = realOps;
  VO_FastColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  VO_FastNormal3f(0.0f, 1.0f, 0.0f);
  VO_FastTexCoord4f(0.1f, 0.2f, 0.3f, 0.4f);
  // The map values differ from the current ones set above in the components checked below, so a
  // value left behind by an evaluation would be noticed.
  const float colour[4] = {1, 0, 0, 1};
  const float normal[3] = {1, 0, 0};
  const float tex[2] = {0.9f, 0.8f};
  VO_Map2f(GL_MAP2_COLOR_4, 0, 1, 4, 1, 0, 1, 4, 1, colour);
  VO_Map2f(GL_MAP2_NORMAL, 0, 1, 3, 1, 0, 1, 3, 1, normal);
  VO_Map2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 1, 0, 1, 2, 1, tex);
  VO_Map1f(GL_MAP1_COLOR_4, 0, 1, 4, 1, colour);
  for (GLenum cap : {GL_MAP2_COLOR_4, GL_MAP2_NORMAL, GL_MAP2_TEXTURE_COORD_2, GL_MAP1_COLOR_4}) {
    Enable(cap);
  }
  VO_EvalCoord2f(0.5f, 0.5f);
  VO_EvalCoord1f(0.5f);
  // The mesh evaluates nine points in one call, and the current values must survive that as they
  // do a single evaluation.
  VO_MapGrid2f(2, 0, 1, 2, 0, 1);
  VO_EvalMesh2(GL_POINT, 0, 2, 0, 2);
  const VO_StateBlock& s = vo_liveState;
  // The first three arguments of VO_FastColor4f are found in entries 1 to 3, not 0 to 2.
  EXPECT_EQ(s.currentColor[1], 0.25f);
  EXPECT_EQ(s.currentColor[2], 0.5f);
  EXPECT_EQ(s.currentColor[3], 0.75f);
  EXPECT_EQ(s.currentVertex->normal[1], 1.0f);
  EXPECT_EQ(s.currentVertex->normal[0], 0.0f);
  EXPECT_EQ(s.currentVertex->texCoord[0], 0.1f);
  // The map supplies two texture components only, but the fourth one must come back as well.
  EXPECT_EQ(s.currentVertex->texCoord[3], 0.4f);
  EXPECT_EQ(TakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
