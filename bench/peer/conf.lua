-- The peer's window: 1024 x 768, no vsync, no sound modules (ours opens no audio either).
function love.conf(t)
    t.identity = "fretbloom_peer"
    t.window.title = "fb_peer_love"
    t.window.width = 1024
    t.window.height = 768
    t.window.vsync = 0
    t.window.msaa = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
end
