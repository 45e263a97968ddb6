// The settings page as an in-process server: its class object, the extension objects it makes,
// and when the module may be unloaded.
#include <gtest/gtest.h>

#include "kernel32.h"
#include "support/page_fixture.h"

namespace {

using settings_test::PageTest;

// Just has to differ from the page's class id; the particular digits carry no meaning.
constexpr CLSID kOtherClass = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// One request for a class object. The ids are held by pointer, so they must refer to constants
// that outlive the test run, as the ones used below do.
struct ClassObjectCase {
  const char* what;
  const CLSID* clsid;
  const IID* iid;
  HRESULT result;
  friend void PrintTo(const ClassObjectCase& c, std::ostream* os) { *os << c.what; }
};

class ClassObjectTest : public PageTest, public ::testing::WithParamInterface<ClassObjectCase> {};

TEST_P(ClassObjectTest, AnswersOnlyItsClassWithAFactory) {
  const ClassObjectCase& c = GetParam();
  // A non-null start value makes the null check below meaningful: a refusal has to clear the
  // caller's pointer, not merely leave it alone.
  void* object = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(module->GetClassObject(*c.clsid, *c.iid, &object), c.result);
  if (c.result != S_OK) {
    EXPECT_EQ(object, nullptr);
    return;
  }
  // One reference, held by the caller.
  auto* factory = static_cast<IClassFactory*>(object);
  // AddRef returning 2 shows that the count began at 1. The two releases then take it back to 0,
  // so the factory is given up before the test ends.
  EXPECT_EQ(factory->lpVtbl->AddRef(factory), 2u);
  EXPECT_EQ(factory->lpVtbl->Release(factory), 1u);
  EXPECT_EQ(factory->lpVtbl->Release(factory), 0u);
}

// The class is judged before the interface: another class asked for the sheet interface gives
// CLASS_E_CLASSNOTAVAILABLE, not E_NOINTERFACE. The page's own class refuses that interface here
// because it belongs to the extension objects, not to the factory.
INSTANTIATE_TEST_SUITE_P(
    ClassTimesInterface, ClassObjectTest,
    ::testing::Values(ClassObjectCase{"page_unknown", &CLSID_KavrixSettingsPage, &IID_IUnknown, S_OK},
                      ClassObjectCase{"page_factory", &CLSID_KavrixSettingsPage, &IID_IClassFactory, S_OK},
                      ClassObjectCase{"page_sheet", &CLSID_KavrixSettingsPage, &IID_IShellPropSheetExt, E_NOINTERFACE},
                      ClassObjectCase{"other_unknown", &kOtherClass, &IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
                      ClassObjectCase{"other_factory", &kOtherClass, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
                      ClassObjectCase{"other_sheet", &kOtherClass, &IID_IShellPropSheetExt, CLASS_E_CLASSNOTAVAILABLE}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PageTest, FactoryRefusesAggregationAndOtherInterfaces) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  // Only the address of this object matters. Its function table pointer is null, so the factory
  // must refuse it without calling through it.
  IUnknown outer{};
  void* object = reinterpret_cast<void*>(0x1234);
  // The interface asked for is one the factory can create, which leaves the outer object as the
  // sole reason for the refusal.
  EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, &outer, IID_IShellPropSheetExt, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  // IUnknown is refused at creation although a finished extension object answers to it, so a
  // caller has to ask for the sheet interface directly.
  for (const IID* iid : {&IID_IUnknown, &IID_IClassFactory, &IID_IShellExtInit}) {
    // Set again in each round, because the previous refusal left it null and would hide a missing
    // write.
    object = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, *iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
  // No object was left alive by the refusals.
  EXPECT_EQ(module->CanUnloadNow(), S_OK);
  // The factory is still held when the unload check above passes, so a factory reference alone
  // does not keep the module loaded.
  factory->lpVtbl->Release(factory);
}

TEST_F(PageTest, ExtensionObjectsKeepTheModuleLoadedUntilTheLastRelease) {
  // Taken before the first object exists, so the comparison at the end shows that both objects
  // returned their memory.
  const uint32_t blocks = platform::heap::LiveBlocks();
  IShellPropSheetExt* first = NewExtension();
  IShellPropSheetExt* second = NewExtension();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(module->CanUnloadNow(), S_FALSE);

  // The extension offers itself and IUnknown, never the initialisation interface.
  void* other = reinterpret_cast<void*>(0x1234);
  // A failed query must clear the output and leave the reference count unchanged; the counts
  // checked further down depend on that.
  EXPECT_EQ(first->lpVtbl->QueryInterface(first, IID_IShellExtInit, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // A successful query hands back the same pointer and adds a reference. The count goes from 1 to
  // 2, and the release that follows must therefore return 1.
  EXPECT_EQ(first->lpVtbl->QueryInterface(first, IID_IUnknown, &other), S_OK);
  EXPECT_EQ(other, first);
  EXPECT_EQ(first->lpVtbl->Release(first), 1u);
  // Replacing a page succeeds even with a null callback, as the sheet has nothing to replace here.
  EXPECT_EQ(first->lpVtbl->ReplacePage(first, 0, nullptr, 0), S_OK);

  EXPECT_EQ(first->lpVtbl->Release(first), 0u);
  // One object is gone but the second still counts, so the module has to stay loaded until that
  // one is released too.
  EXPECT_EQ(module->CanUnloadNow(), S_FALSE);
  EXPECT_EQ(second->lpVtbl->Release(second), 0u);
  EXPECT_EQ(module->CanUnloadNow(), S_OK);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

TEST_F(PageTest, ALockHoldsTheModuleWithoutAnyObject) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  // The lock belongs to the module and not to the factory that set it. It outlasts this factory's
  // release, and a newly made factory can undo it.
  EXPECT_EQ(factory->lpVtbl->LockServer(factory, TRUE), S_OK);
  factory->lpVtbl->Release(factory);
  EXPECT_EQ(module->CanUnloadNow(), S_FALSE);
  factory = Factory();
  EXPECT_EQ(factory->lpVtbl->LockServer(factory, FALSE), S_OK);
  factory->lpVtbl->Release(factory);
  EXPECT_EQ(module->CanUnloadNow(), S_OK);
}

TEST_F(PageTest, ShortMemoryGivesOutOfMemory) {
  void* object = reinterpret_cast<void*>(0x1234);
  // Makes the next allocation fail, which here is the one for the factory.
  platform::heap::FailNthCall(1);
  EXPECT_EQ(module->GetClassObject(CLSID_KavrixSettingsPage, IID_IClassFactory, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);

  // The failure applies once, so this factory can be made. It must exist before the next failure
  // is armed, or its own allocation would use that failure up.
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  platform::heap::FailNthCall(1);
  object = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, IID_IShellPropSheetExt, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);
  // An object that could not be created must not stay in the module's count, or the module could
  // never be unloaded.
  EXPECT_EQ(module->CanUnloadNow(), S_OK);
  factory->lpVtbl->Release(factory);
}

}  // namespace
