#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render_queue.h"
#include "engine/trace.h"

namespace fretbloom::engine {

bool loadParticleConfig(const std::string& path, ParticleConfig& out) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    std::map<std::string, std::string> kv;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        kv[key.text().as_string()] = value.text().as_string();
    }
    auto num = [&](const char* k, float fallback) {
        const auto it = kv.find(k);
        if (it == kv.end()) return fallback;
        try {
            return std::stof(it->second);
        } catch (...) {
            return fallback;
        }
    };
    auto colour = [&](const char* prefix, Color4F fallback) {
        const std::string p = prefix;
        return Color4F{num((p + "Red").c_str(), fallback.r), num((p + "Green").c_str(), fallback.g),
                       num((p + "Blue").c_str(), fallback.b),
                       num((p + "Alpha").c_str(), fallback.a)};
    };
    ParticleConfig c;
    if (const auto it = kv.find("textureFileName"); it != kv.end()) c.texture = it->second;
    c.maxParticles = std::max(1, static_cast<int>(num("maxParticles", 100)));
    c.duration = num("duration", -1);
    c.lifespan = num("particleLifespan", 1);
    c.lifespanVariance = num("particleLifespanVariance", 0);
    c.speed = num("speed", 100);
    c.speedVariance = num("speedVariance", 0);
    c.angle = num("angle", 90);
    c.angleVariance = num("angleVariance", 0);
    c.gravity = {num("gravityx", 0), num("gravityy", 0)};
    c.sourceVariance = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
    c.startColor = colour("startColor", {1, 1, 1, 1});
    c.startColorVariance = colour("startColorVariance", {0, 0, 0, 0});
    c.finishColor = colour("finishColor", {1, 1, 1, 0});
    c.finishColorVariance = colour("finishColorVariance", {0, 0, 0, 0});
    c.startSize = num("startParticleSize", 32);
    c.startSizeVariance = num("startParticleSizeVariance", 0);
    c.finishSize = num("finishParticleSize", -1);
    c.finishSizeVariance = num("finishParticleSizeVariance", 0);
    c.rotationStart = num("rotationStart", 0);
    c.rotationStartVariance = num("rotationStartVariance", 0);
    c.rotationEnd = num("rotationEnd", 0);
    c.rotationEndVariance = num("rotationEndVariance", 0);
    c.emissionRate = num("emissionRate", 0);
    if (c.emissionRate <= 0)
        c.emissionRate = static_cast<float>(c.maxParticles) / std::max(0.01f, c.lifespan);
    out = c;
    return true;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto ps = std::unique_ptr<ParticleSystem>(new (std::nothrow) ParticleSystem());
    if (!ps) return nullptr;
    ps->m_file = plistFile;
    const std::string dir = engine().images().resourcesDir();
    const std::string path = (std::filesystem::path(dir) / plistFile).string();
    if (!loadParticleConfig(path, ps->m_config)) {
        reportMissingAsset(plistFile, path);
        // The placeholder burst: a few magenta squares, so the spot still shows.
        ps->m_config.maxParticles = 8;
        ps->m_config.duration = 0.3f;
        ps->m_config.lifespan = 0.6f;
        ps->m_config.speed = 80;
        ps->m_config.angleVariance = 180;
        ps->m_config.startSize = 16;
        ps->m_config.emissionRate = 30;
    }
    ps->m_image = ps->m_config.texture.empty() ? engine().images().white()
                                               : engine().images().get(ps->m_config.texture);
    return static_cast<ParticleSystem*>(autorelease(std::move(ps)));
}

void ParticleSystem::setDuration(float seconds) {
    m_config.duration = seconds;
}

std::string ParticleSystem::dumpDetails() const {
    return formatString("file=\"%s\" count=%d active=%d ", m_file.c_str(), particleCount(),
                        m_active ? 1 : 0);
}

void ParticleSystem::emitOne() {
    Random& r = engine().particleRandom();
    const ParticleConfig& c = m_config;
    Particle p{};
    p.pos = {c.sourceVariance.x * r.signedUnit(), c.sourceVariance.y * r.signedUnit()};
    const float angle =
        (c.angle + c.angleVariance * r.signedUnit()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVariance * r.signedUnit();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.life = std::max(0.05f, c.lifespan + c.lifespanVariance * r.signedUnit());
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{std::clamp(base.r + var.r * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.g + var.g * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.b + var.b * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.a + var.a * r.signedUnit(), 0.0f, 1.0f)};
    };
    p.color = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.finishColor, c.finishColorVariance);
    p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                    (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * r.signedUnit());
    const float endSize =
        c.finishSize < 0 ? p.size
                         : std::max(0.0f, c.finishSize + c.finishSizeVariance * r.signedUnit());
    p.sizeDelta = (endSize - p.size) / p.life;
    p.rotation = c.rotationStart + c.rotationStartVariance * r.signedUnit();
    const float endRot = c.rotationEnd + c.rotationEndVariance * r.signedUnit();
    p.rotationDelta = (endRot - p.rotation) / p.life;
    m_particles.push_back(p);
}

void ParticleSystem::stepFrame(int ticks) {
    const float dt = static_cast<float>(ticks) / 60.0f;
    if (m_active) {
        m_emitCarry += m_config.emissionRate * dt;
        while (m_emitCarry >= 1.0f) {
            m_emitCarry -= 1.0f;
            if (static_cast<int>(m_particles.size()) < m_config.maxParticles) emitOne();
        }
        m_elapsed += dt;
        if (m_config.duration >= 0 && m_elapsed >= m_config.duration) m_active = false;
    }
    for (Particle& p : m_particles) {
        p.life -= dt;
        p.velocity = p.velocity + m_config.gravity * dt;
        p.pos = p.pos + p.velocity * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.life <= 0; });
    if (!m_active && m_particles.empty()) removeFromParent(true);
}

void ParticleSystem::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    if (m_image == nullptr) return;
    for (const Particle& p : m_particles) {
        const double rad = static_cast<double>(p.rotation) * std::numbers::pi / 180.0;
        const double cs = std::cos(rad), sn = std::sin(rad);
        const float half = p.size / 2;
        const Affine local{cs, -sn, sn, cs, p.pos.x, p.pos.y};
        const Color4B tint{
            static_cast<std::uint8_t>(std::clamp(p.color.r, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.g, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.b, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.a * opacity, 0.0f, 1.0f) * 255)};
        queue.quad(*m_image, world * local, {-half, -half, p.size, p.size}, 0, 0, 1, 1, tint);
    }
}

}  // namespace fretbloom::engine
