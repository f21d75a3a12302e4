#pragma once
// The demonstration's OpenGL window: a lit, textured cube that turns on a timer (in the
// common modes, so it keeps turning during a drag) and a button that writes an
// off-screen frame of it as PNG.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"
#include "Platform/Foundation/RunLoop.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class TextField;
}

namespace QorPlatform::AppKit::Demo {

class CubeView : public OpenGLView {
    QOR_OBJECT(CubeView, OpenGLView)
public:
    explicit CubeView(Rect frame);
    ~CubeView() override;
    void PrepareOpenGL() override;
    void Reshape() override;
    void DrawRect(const Rect& dirty) override;
    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    bool IsOpaque() const override { return true; }

    // Draws the scene into the bound framebuffer of width x height pixels.
    void DrawScene(int32_t width, int32_t height);
    // Starts or stops the turning (a tick each 0.04 s in the common modes).
    void SetAnimates(bool on);
    int64_t Ticks() const { return m_ticks; }
    // Degrees about the vertical and the horizontal axis.
    double Yaw() const;
    double Pitch() const { return m_pitch; }
    // The GLSL 330 stages the cube is drawn with.
    static const char* VertexShaderSource();
    static const char* FragmentShaderSource();
    // False with a log line while the programme does not link.
    bool Ready() const { return m_program != 0; }

private:
    void DeleteObjects();
    unsigned m_program = 0, m_vao = 0, m_vertices = 0, m_indices = 0, m_texture = 0;
    int m_matW = -1, m_matWVP = -1, m_light = -1, m_ambient = -1;
    int32_t m_width = 0, m_height = 0;
    int64_t m_ticks = 0;
    double m_dragYaw = 0, m_pitch = 0;
    Point m_dragFrom;
    std::shared_ptr<Foundation::Timer> m_timer;
};

class CubeController : public WindowController {
    QOR_OBJECT(CubeController, WindowController)
public:
    static void Describe(ClassBuilder<CubeController>& c);
    CubeController();
    // Writes an off-screen frame of the cube as PNG; false with the status showing why.
    bool SaveFrame(const std::string& path);
    // Starts or stops the cube, its "Turning" box showing which.
    void SetTurning(bool on);

    std::shared_ptr<CubeView> cube;
    std::shared_ptr<Button> turningBox;
    std::shared_ptr<TextField> statusLabel;
};

// The cube window's controller, its window loaded; the cube still.
std::shared_ptr<CubeController> MakeCube();

} // namespace QorPlatform::AppKit::Demo
