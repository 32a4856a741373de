// Reads the PNGs that the runner and the browser write (8-bit RGB or RGBA, not interlaced)
// into {width, height, rgba}.
import zlib from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up ? up[x] : 0;
      const c = up && x >= channels ? up[x - channels] : 0;
      const v = line[x];
      out[x] = filter === 0 ? v : filter === 1 ? v + a : filter === 2 ? v + b
        : filter === 3 ? v + ((a + b) >> 1) : v + paeth(a, b, c);
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 4) {
    rgba[j] = rows[i];
    rgba[j + 1] = rows[i + 1];
    rgba[j + 2] = rows[i + 2];
    rgba[j + 3] = channels === 4 ? rows[i + 3] : 255;
  }
  return {width, height, rgba};
}

// How far two pictures of the same size are apart: the share of pixels off, and the mean
// channel difference of the pixels in place. A pixel is in place when each of its channels
// lies within `threshold` of the range that channel spans in the 3 x 3 pixels around the same
// place in the other picture, either way round: an edge filtered or placed a fraction of a
// pixel aside is not off (its values lie between its neighbours'), a missing or wrong shape is.
export function comparePictures(a, b, threshold) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const {width, height} = a;
  const inRange = (p, q, x, y) => {
    const i = (y * width + x) * 4;
    for (let k = 0; k < 3; ++k) {
      let lo = 255, hi = 0;
      for (let yy = Math.max(0, y - 1); yy <= Math.min(height - 1, y + 1); ++yy) {
        for (let xx = Math.max(0, x - 1); xx <= Math.min(width - 1, x + 1); ++xx) {
          const v = q.rgba[(yy * width + xx) * 4 + k];
          if (v < lo) lo = v;
          if (v > hi) hi = v;
        }
      }
      if (p.rgba[i + k] < lo - threshold || p.rgba[i + k] > hi + threshold) return false;
    }
    return true;
  };
  let off = 0, total = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      for (let k = 0; k < 3; ++k) total += Math.abs(a.rgba[i + k] - b.rgba[i + k]);
      if (!inRange(a, b, x, y) || !inRange(b, a, x, y)) ++off;
    }
  }
  const pixels = width * height;
  return {offShare: off / pixels, meanDiff: total / (pixels * 3)};
}
