// Published class information: lookups by name and through the class chain.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"

TEST(ClassInfo, RegistryFollowsACopyAndForgetsADestroyedInfo)
{
    // The optional lets the copy outlive the inner block and be ended by hand with reset().
    std::optional<TClassInfo> copy;
    {
        TClassInfo original("TRegistryProbe", &TComponent::StaticClassInfo());
        EXPECT_EQ(TClassInfo::Find("tregistryprobe"), &original) << "names compare without case";
        // Two infos now carry the same name. The lookup has to answer with the newer one, or
        // ending the original would leave the name unfound.
        copy.emplace(original);
        EXPECT_EQ(TClassInfo::Find("TRegistryProbe"), &*copy);
    }
    EXPECT_EQ(TClassInfo::Find("TRegistryProbe"), &*copy) << "the source's end leaves the copy registered";
    copy.reset();
    EXPECT_EQ(TClassInfo::Find("TRegistryProbe"), nullptr);
}

TEST(ClassInfo, PropertiesAndMethodsAreFoundThroughAncestors)
{
    TClassInfo base("TProbeBase", &TComponent::StaticClassInfo());
    // The accessors can stay null because the lookups below compare names and call none of them.
    base.Add(TPropInfo{"Width", nullptr, nullptr, nullptr, nullptr});
    base.AddMethod(TMethodInfo{"Handler", nullptr});
    TClassInfo derived("TProbeDerived", &base);
    derived.Add(TPropInfo{"Caption", nullptr, nullptr, nullptr, nullptr});
    EXPECT_NE(derived.FindProperty("width"), nullptr);
    EXPECT_NE(derived.FindMethod("HANDLER"), nullptr);
    EXPECT_EQ(base.FindProperty("Caption"), nullptr);
    EXPECT_TRUE(derived.InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_FALSE(base.InheritsFrom(derived));
    // One property comes from each probe class, so the count of 2 also means TComponent
    // contributes none.
    ASSERT_EQ(derived.Properties().size(), 2u);
    EXPECT_EQ(derived.Properties()[0]->Name, "Width") << "ancestors' properties first";
}
