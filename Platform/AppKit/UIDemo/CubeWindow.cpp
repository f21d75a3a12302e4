/*
 * Draws a lit, checkered cube that turns by timer and by dragging, in a window that can also save
 * the current frame as a PNG. PrepareOpenGL builds the program, buffers and texture; until it
 * succeeds, DrawScene only clears to the background. The timer and the mouse just change angles
 * and ask for a redraw, and DrawScene derives its matrices from those angles, so the screen and
 * SaveFrame's offscreen rendering share one path. MakeCube registers the layout that gives the
 * controller its cube, switch and status label.
 */
#include "Platform/AppKit/UIDemo/CubeWindow.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace QorPlatform::AppKit::Demo {

using Foundation::MakeRect;

namespace {

// Two degrees every 0.04 s is 50 degrees a second, or a full turn in 7.2 s.
constexpr double kTickSeconds = 0.04;
constexpr double kDegreesPerTick = 2;
constexpr double kStartYaw = 30, kStartPitch = 20, kMaxPitch = 89;
constexpr double kDegreesPerDragPoint = 0.5;
// The cube's corners lie 0.6 * sqrt(3), about 1.04, from its centre, so at distance 3.2 it spans
// depths of about 2.2 to 4.2, well within the near and far planes.
constexpr float kHalfSide = 0.6f, kEyeDistance = 3.2f, kFieldOfView = 45, kNear = 0.1f, kFar = 20;
constexpr int kTextureSide = 64, kTextureCell = 8;
constexpr int kStride = 8; // floats a vertex: position, normal, texture coordinate
// These must equal the layout locations written in VertexShaderSource.
constexpr GLuint kPosition = 0, kNormal = 2, kTexCoord = 8;
constexpr double kPi = 3.14159265358979323846;

// Linear colours: the framebuffer encodes them to sRGB.
constexpr std::array<float, 4> kBackground{0.05f, 0.07f, 0.12f, 1}, kAmbient{0.18f, 0.18f, 0.2f, 1}, kLightTo{0.4f, 0.7f, 0.6f, 0};
// Unlike the colours above, these are sRGB bytes; the texture's format has them decoded when
// sampled.
constexpr std::array<uint8_t, 4> kThread{204, 38, 51, 255}, kFabric{242, 230, 204, 255};

using Matrix = std::array<float, 16>; // column-major

// Gives a * b, so b acts on a vertex first. Row r of column c is at c * 4 + r.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[std::size_t(k * 4 + r)] * b[std::size_t(c * 4 + k)];
            m[std::size_t(c * 4 + r)] = s;
        }
    return m;
}

// Axis 0 is x; any other value turns about y.
Matrix Rotation(double degrees, int axis)
{
    const auto c = float(std::cos(degrees * kPi / 180)), s = float(std::sin(degrees * kPi / 180));
    if (axis == 0)
        return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Matrix Perspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    // Dividing by 360 rather than 180 also halves the angle: 45 degrees gives 1 / tan(22.5
    // degrees), about 2.41.
    const auto f = float(1 / std::tan(fovyDegrees * kPi / 360));
    return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1, 0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
}

// Four corners a face, each face's corners counter-clockwise seen from outside.
void CubeGeometry(std::vector<float>& vertices, std::vector<uint16_t>& indices)
{
    // The outward normal and the two directions spanning the face. u cross v must equal n: that
    // makes the corner order counter-clockwise from outside, and a face breaking it would be
    // culled.
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces) {
        // Each face adds 4 vertices of 8 floats, so the second face starts at 32 / 8 = 4. Corners
        // are not shared between faces because their normals differ.
        const auto base = uint16_t(vertices.size() / kStride);
        for (const auto& c : corners) {
            // For the first face and corner (-1, -1) this gives 0.6 * (1, -1, 1), that is (0.6,
            // -0.6, 0.6).
            for (int i = 0; i < 3; ++i)
                vertices.push_back(kHalfSide * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]));
            vertices.insert(vertices.end(), {f.n[0], f.n[1], f.n[2], (c[0] + 1) / 2, (c[1] + 1) / 2});
        }
        // Two triangles a face, 0-1-2 and 0-2-3, make the 36 indices that DrawScene draws.
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    }
}

// Returns the shader even when compiling fails; linking then fails as well, and PrepareOpenGL
// gives up there. The caller deletes it.
GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[800] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Foundation::Log("cube: shader not compiled: %s\n", log);
    }
    return shader;
}

} // namespace

// Turning the normal by the world matrix alone is right only while that matrix is a pure rotation;
// uneven scaling would need the inverse transpose.
const char* CubeView::VertexShaderSource()
{
    return "#version 330\n"
           "layout(location = 0) in vec3 glVertex;\n"
           "layout(location = 2) in vec3 glNormal;\n"
           "layout(location = 8) in vec2 glMultiTexCoord0;\n"
           "uniform mat4 g_matW;\n"
           "uniform mat4 g_matWVP;\n"
           "out vec3 g_nrm;\n"
           "out vec2 g_tc0;\n"
           "void main()\n"
           "{\n"
           "    gl_Position = g_matWVP * vec4(glVertex, 1.0);\n"
           "    g_nrm = mat3(g_matW) * glNormal;\n"
           "    g_tc0 = glMultiTexCoord0;\n"
           "}\n";
}

// Both vectors are normalized here, since the light direction passed in is not quite of unit
// length. The result is linear, so the target must encode it to sRGB.
const char* CubeView::FragmentShaderSource()
{
    return "#version 330\n"
           "uniform sampler2D g_sampler0;\n"
           "uniform vec4 g_lightDirTo;\n"
           "uniform vec4 g_colorAmbient;\n"
           "in vec3 g_nrm;\n"
           "in vec2 g_tc0;\n"
           "out vec4 glFragColor;\n"
           "void main()\n"
           "{\n"
           "    float lambert = max(dot(normalize(g_nrm), normalize(g_lightDirTo.xyz)), 0.0);\n"
           "    vec3 albedo = texture(g_sampler0, g_tc0).rgb;\n"
           "    glFragColor = vec4(albedo * (g_colorAmbient.rgb + vec3(0.85) * lambert), 1.0);\n"
           "}\n";
}

CubeView::CubeView(Rect frame) : OpenGLView(frame), m_pitch(kStartPitch) { SetUsesSRGBColorBuffer(true); }

CubeView::~CubeView()
{
    // The timer's callback uses this view, so it is stopped before anything else goes.
    if (m_timer)
        m_timer->Invalidate();
    // A non-zero program means the other objects were made too. Their names mean something only in
    // their own context, so they are deleted only if it can be made current.
    if (m_program && HasOpenGLContext() && GetOpenGLContext()->MakeCurrentContext())
        DeleteObjects();
}

// Needs the view's context current. Zeroing the names makes a later DrawScene stop after clearing.
void CubeView::DeleteObjects()
{
    glDeleteTextures(1, &m_texture);
    glDeleteBuffers(1, &m_indices);
    glDeleteBuffers(1, &m_vertices);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteProgram(m_program);
    m_program = m_vao = m_vertices = m_indices = m_texture = 0;
}

void CubeView::PrepareOpenGL()
{
    // Once per context: names of an earlier context went with it.
    m_program = m_vao = m_vertices = m_indices = m_texture = 0;
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexShaderSource()), fs = Compile(GL_FRAGMENT_SHADER, FragmentShaderSource());
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A linked program keeps its own executable, so the shaders can go, whether linking worked or
    // not.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Returning with m_program still zero leaves no buffers or texture behind and keeps DrawScene
    // to the background.
    if (!linked) {
        Foundation::Log("cube: programme not linked\n");
        glDeleteProgram(program);
        return;
    }
    m_program = program;
    m_matW = glGetUniformLocation(program, "g_matW");
    m_matWVP = glGetUniformLocation(program, "g_matWVP");
    m_light = glGetUniformLocation(program, "g_lightDirTo");
    m_ambient = glGetUniformLocation(program, "g_colorAmbient");
    // A uniform is set on the program in use. The sampler stays at unit 0, the unit DrawScene
    // binds the texture to, so it is set once.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "g_sampler0"), 0);
    glUseProgram(0);

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    CubeGeometry(vertices, indices);
    glGenVertexArrays(1, &m_vao);
    // Bound before the buffers because it records the index buffer binding and the attribute
    // pointers; DrawScene then binds only this.
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(kStride * sizeof(float));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    // Offsets are in bytes: the normal follows 3 floats, at 12, and the texture coordinate 6, at
    // 24, in a stride of 32.
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    // A checker of thread and fabric, in sRGB.
    std::vector<uint8_t> texels;
    texels.reserve(kTextureSide * kTextureSide * 4);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            // Cells are 8 texels wide, 8 a side: texel (0, 0) sums to 0 and is fabric, (8, 0) sums
            // to 1 and is thread.
            const auto& c = ((x / kTextureCell) + (y / kTextureCell)) % 2 ? kThread : kFabric;
            texels.insert(texels.end(), c.begin(), c.end());
        }
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The sRGB format makes sampling return linear values, as the lighting needs; a plain format
    // would be encoded twice and look washed out.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Must follow the upload, as the smaller levels are made from it. The minifying filter set
    // below needs them all.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Takes the size from the context's current viewport, which is in pixels, rather than from the
// view's bounds. DrawRect uses it for the aspect ratio.
void CubeView::Reshape()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_width = viewport[2];
    m_height = viewport[3];
}

void CubeView::DrawRect(const Rect&)
{
    // On only around the scene, so that other drawing in this context is not encoded.
    glEnable(GL_FRAMEBUFFER_SRGB);
    DrawScene(m_width, m_height);
    glDisable(GL_FRAMEBUFFER_SRGB);
    GetOpenGLContext()->FlushBuffer();
}

// Draws into whatever framebuffer is bound in the current context; DrawRect and SaveFrame both
// call it. It sets no viewport: width and height serve only the aspect ratio.
void CubeView::DrawScene(int32_t width, int32_t height)
{
    glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes after the clear, so the background shows even without a program. It also keeps a zero
    // height out of the division below.
    if (!m_program || width <= 0 || height <= 0)
        return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Yaw acts first, then pitch: the cube spins about its own upright axis, and that axis is
    // tilted to the viewer.
    const Matrix world = Multiply(Rotation(m_pitch, 0), Rotation(Yaw(), 1));
    Matrix view{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -kEyeDistance, 1};
    const Matrix wvp = Multiply(Perspective(kFieldOfView, float(width) / float(height), kNear, kFar), Multiply(view, world));
    glUseProgram(m_program);
    glUniformMatrix4fv(m_matW, 1, GL_FALSE, world.data());
    glUniformMatrix4fv(m_matWVP, 1, GL_FALSE, wvp.data());
    glUniform4fv(m_light, 1, kLightTo.data());
    glUniform4fv(m_ambient, 1, kAmbient.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindVertexArray(m_vao);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// After 100 ticks without dragging this is 30 + 200 = 230 degrees. fmod keeps the sign, so a drag
// can make it negative, which turns the cube just as well.
double CubeView::Yaw() const { return std::fmod(kStartYaw + double(m_ticks) * kDegreesPerTick + m_dragYaw, 360.0); }

void CubeView::MouseDown(const Event& e) { m_dragFrom = e.locationInWindow; }

void CubeView::MouseDragged(const Event& e)
{
    const double dx = e.locationInWindow.x - m_dragFrom.x, dy = e.locationInWindow.y - m_dragFrom.y;
    // Moved on at each event, so the next one adds only its own step.
    m_dragFrom = e.locationInWindow;
    // A NaN or infinity let into the yaw would stay there for good, as later steps only add to it.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    m_dragYaw = std::fmod(m_dragYaw + dx * kDegreesPerDragPoint, 360.0);
    // Ten points of rising y lower the pitch by 5 degrees. The limit of 89 keeps the cube from
    // tipping over the top.
    m_pitch = std::clamp(m_pitch - dy * kDegreesPerDragPoint, -kMaxPitch, kMaxPitch);
    SetNeedsDisplay();
}

// The angle follows the count of ticks, not the clock, so late ticks slow the turn instead of
// making it jump. The event-tracking mode keeps it turning during a drag. Needs a view already
// owned by a shared_ptr, so it can't be called from the constructor.
void CubeView::SetAnimates(bool on)
{
    SetTicking(m_timer, on, kTickSeconds, Foundation::kDefaultModes | Foundation::kEventTrackingModes, shared_from_this(), [this] {
        ++m_ticks;
        SetNeedsDisplay();
    });
}

// ---- Controller ----

void CubeController::Describe(ClassBuilder<CubeController>& c)
{
    c.Action("saveFrame:", [](CubeController& d, const std::shared_ptr<Object>&) {
         auto panel = Make<SavePanel>();
         panel->SetAllowedFileTypes({"png"});
         panel->SetNameFieldStringValue("cube.png");
         if (panel->RunModal() == kModalResponseOK)
             d.SaveFrame(panel->URL());
     }).Action("toggleTurning:", [](CubeController& d, const std::shared_ptr<Object>& sender) {
        // A sender that is not a button counts as off.
        auto box = std::dynamic_pointer_cast<Button>(sender);
        d.SetTurning(box && box->State() == kOnState);
    });
}

// Must match the name that MakeCube registers the layout under.
CubeController::CubeController() : WindowController("CubeWindow") {}

void CubeController::SetTurning(bool on)
{
    cube->SetAnimates(on);
    // Keeps the switch in step when turning is changed from code rather than by a click.
    if (turningBox)
        turningBox->SetState(on ? kOnState : kOffState);
}

bool CubeController::SaveFrame(const std::string& path)
{
    std::string reason;
    std::shared_ptr<Graphics::BitmapImageRep> rep;
    try {
        // Renders at the backing's pixel size: at a scale of 2, a 480 by 344 view gives a 960 by
        // 688 image.
        const Rect backing = cube->ConvertRectToBacking(cube->Bounds());
        rep = cube->RenderOffscreen(backing.size, [&] {
            cube->DrawScene(int32_t(std::lround(backing.size.width)), int32_t(std::lround(backing.size.height)));
        }, &reason);
    } catch (const GLError& e) {
        reason = e.what();
    }
    // A missing image becomes empty data, so the one test below covers failed rendering, encoding
    // and writing, and empty data never reaches the file.
    const std::vector<uint8_t> png = rep ? rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {}) : std::vector<uint8_t>{};
    if (png.empty() || !Foundation::WriteFileAtomically(path, png)) {
        // With no reason from the renderer, the general text about writing is shown.
        statusLabel->SetStringValue("Not saved: " + (reason.empty() ? std::string("the file could not be written") : reason));
        return false;
    }
    statusLabel->SetStringValue("Saved " + path);
    return true;
}

std::shared_ptr<CubeController> MakeCube()
{
    static bool registered = false;
    // The layout is registered once, however many cube windows are made.
    if (!registered) {
        registered = true;
        RegisterLayout("CubeWindow", [](LayoutContext& ctx) {
            auto owner = std::static_pointer_cast<CubeController>(ctx.Owner());
            auto window = ctx.Make<Window>(MakeRect(160, 160, 480, 400), kTitledWindowMask | kClosableWindowMask | kMiniaturizableWindowMask);
            window->SetTitle("Qor OpenGL Demo");
            ctx.Connect("window", window);
            auto content = window->ContentView();
            auto cube = ctx.Make<CubeView>(MakeRect(0, 56, 480, 344));
            cube->SetIdentifier("cube");
            cube->SetWantsBestResolutionOpenGLSurface(true);
            content->AddSubview(cube);
            owner->cube = cube;
            auto save = ctx.Make<Button>(MakeRect(360, 14, 104, 28));
            save->SetTitle("Save Frame...");
            save->SetIdentifier("save");
            content->AddSubview(save);
            ctx.SetAction(save, "saveFrame:", owner);
            auto turning = ctx.Make<Button>(MakeRect(16, 17, 90, 22), ButtonType::Switch);
            turning->SetTitle("Turning");
            turning->SetIdentifier("turning");
            content->AddSubview(turning);
            ctx.SetAction(turning, "toggleTurning:", owner);
            owner->turningBox = turning;
            auto status = TextField::Label("", MakeRect(112, 19, 240, 20));
            status->SetIdentifier("status");
            content->AddSubview(status);
            owner->statusLabel = status;
        });
    }
    auto controller = Make<CubeController>();
    // Called for its effect, not its result: SetTurning and SaveFrame need the views that the
    // layout hands to the controller.
    controller->GetWindow();
    return controller;
}

} // namespace QorPlatform::AppKit::Demo
