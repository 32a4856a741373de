-- The side-by-side workload in LOVE 11, as bench/peer/peer_workload.cpp builds it in ours:
-- N sprites, each looping a sine-eased move there and back (1 s each way), a sine-eased
-- scale to 1.5 and back (0.75 s each way), a fade to 96 and back (1.25 s each way) and a
-- turn of 360 degrees every 2 s, in fixed 1/60 s steps, one present a step, unpaced.
--
--   love bench/peer --sprites N [--frames K] [--warmup W]
--
-- Prints the same "name value" lines as fb_peer (milliseconds).

local sprites, frames, warmup = 2000, 600, 120

local function parse(args)
    for i = 1, #args - 1 do
        local v = tonumber(args[i + 1])
        if args[i] == "--sprites" then sprites = v end
        if args[i] == "--frames" then frames = v end
        if args[i] == "--warmup" then warmup = v end
    end
end

-- Park-Miller, exact in doubles: the same positions and moves as ours.
local state = 42
local function nextInt(range)
    state = (state * 16807) % 2147483647
    return state % range
end

local function sineInOut(t) return -0.5 * (math.cos(math.pi * t) - 1) end

-- One leg of a there-and-back loop: 0 -> 1 over the first half, 1 -> 0 over the second.
local function thereAndBack(t, leg, eased)
    local phase = t % (2 * leg)
    if phase < leg then
        local f = phase / leg
        return eased and sineInOut(f) or f
    end
    local f = (phase - leg) / leg
    return 1 - (eased and sineInOut(f) or f)
end

local function disc(size)
    local data = love.image.newImageData(size, size)
    local r = size / 2
    data:mapPixel(function(x, y)
        local dx, dy = x + 0.5 - r, y + 0.5 - r
        local edge = math.min(math.max(r - math.sqrt(dx * dx + dy * dy), 0), 1)
        return 1, 220 / 255, 160 / 255, math.floor(edge * 255 + 0.5) / 255
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    return image
end

function love.run()
    parse(arg)
    local size = sprites <= 200 and 64 or 4
    local image = disc(size)
    local xs, ys, dxs, dys = {}, {}, {}, {}
    for i = 1, sprites do
        xs[i] = nextInt(1024)
        ys[i] = nextInt(768)
        dxs[i] = nextInt(121) - 60
        dys[i] = nextInt(121) - 60
    end
    local origin = size / 2
    local cpuStart, tick = 0, 0
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        if tick == warmup then
            io.write("mark\n")
            io.flush()
            cpuStart = os.clock()
        end
        tick = tick + 1
        local t = tick / 60
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        -- Each sprite animates on its own, as each of ours runs its own four actions.
        for i = 1, sprites do
            local move = thereAndBack(t, 1.0, true)
            local scale = 1 + 0.5 * thereAndBack(t, 0.75, true)
            local alpha = (255 - (255 - 96) * thereAndBack(t, 1.25, false)) / 255
            local turn = (t % 2) / 2 * 2 * math.pi
            -- y up in ours; LOVE draws y down, so mirror to keep the same pixels.
            local x = xs[i] + dxs[i] * move
            local y = 768 - (ys[i] + dys[i] * move)
            love.graphics.setColor(1, 1, 1, alpha)
            love.graphics.draw(image, x, y, turn, scale, scale, origin, origin)
        end
        love.graphics.present()
        if tick == warmup + frames then
            local cpu = (os.clock() - cpuStart) * 1000
            io.write(string.format("renderer %s\nsprites %d\nframes %d\ncpu_per_frame %.4f\n",
                love.graphics.getRendererInfo(), sprites, frames, cpu / frames))
            io.flush()
            return 0
        end
    end
end
