// The controllers that guard a web view's window (its keys, drags from
// outside) stay on whichever window holds the web view: a view moved to
// another window, or made before it was placed, must not leave a window
// without them.

#include "runtime/webkit/root_follower.h"

#include "gtest/gtest.h"

namespace wk {
namespace {

class RootFollowerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check()) << "no display to make windows on";
    first_ = GTK_WINDOW(gtk_window_new());
    second_ = GTK_WINDOW(gtk_window_new());
    view_ =
        GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)));
    controller_ = GTK_EVENT_CONTROLLER(
        gtk_drop_target_async_new(nullptr, GDK_ACTION_COPY));
  }
  void TearDown() override {
    g_clear_object(&controller_);
    g_clear_object(&view_);
    if (first_)
      gtk_window_destroy(first_);
    if (second_)
      gtk_window_destroy(second_);
  }

  // The widget the controller is on; null for none.
  GtkWidget* Holder() const {
    return gtk_event_controller_get_widget(controller_);
  }

  GtkWindow* first_ = nullptr;
  GtkWindow* second_ = nullptr;
  GtkWidget* view_ = nullptr;
  GtkEventController* controller_ = nullptr;
};

TEST_F(RootFollowerTest, ControllersFollowTheViewFromWindowToWindow) {
  gtk_window_set_child(first_, view_);
  {
    RootFollower follower(view_, {controller_});
    EXPECT_EQ(Holder(), GTK_WIDGET(first_));
    EXPECT_EQ(follower.window(), GTK_WIDGET(first_));

    gtk_window_set_child(first_, nullptr);
    EXPECT_EQ(Holder(), nullptr) << "the empty window kept the controller";
    EXPECT_EQ(follower.window(), nullptr);

    gtk_window_set_child(second_, view_);
    EXPECT_EQ(Holder(), GTK_WIDGET(second_));
    EXPECT_EQ(follower.window(), GTK_WIDGET(second_));
  }
  EXPECT_EQ(Holder(), nullptr) << "the controller outlived its follower";
}

TEST_F(RootFollowerTest, ViewPlacedAfterwardsGetsTheControllers) {
  RootFollower follower(view_, {controller_});
  EXPECT_EQ(Holder(), nullptr);
  gtk_window_set_child(second_, view_);
  EXPECT_EQ(Holder(), GTK_WIDGET(second_));
}

}  // namespace
}  // namespace wk
