// Draws the game's frames: a draw list (see the front end's DrawList.h) on a Canvas 2D over
// the clip elements, at the device's own pixel density, with text in the shipped DejaVu Sans.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d');
  const clips = document.getElementById('clips');
  const field = document.getElementById('answer');
  // Glyphs the cut web font lacks (typed text in another script) come from the system's font.
  const FONT = '"DejaVu Sans", sans-serif';

  const css = (c) => `rgba(${c[0]},${c[1]},${c[2]},${c[3] / 255})`;
  const fontOf = (size) => `${size}px ${FONT}`;

  // Measuring and drawing use the same context and font, so what shared code measures is what
  // is drawn.
  const measurer = document.createElement('canvas').getContext('2d');
  function textWidth(text, size) {
    measurer.font = fontOf(size);
    return Math.ceil(measurer.measureText(text).width);
  }
  const lineHeights = new Map();
  function lineHeight(size) {
    if (!lineHeights.has(size)) {
      measurer.font = fontOf(size);
      const m = measurer.measureText('Hg');
      const h = m.fontBoundingBoxAscent !== undefined
        ? m.fontBoundingBoxAscent + m.fontBoundingBoxDescent : size * 1.164;
      lineHeights.set(size, Math.ceil(h));
    }
    return lineHeights.get(size);
  }
  function ascent(size) {
    measurer.font = fontOf(size);
    const m = measurer.measureText('Hg');
    return m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : size * 0.928;
  }

  // One line, as the composer broke and placed it: its top at the rectangle's, aligned in it.
  function drawText(item) {
    const [x, y, w] = item.rect;
    const size = item.size;
    const align = item.align || 'left';
    const width = align === 'left' ? 0 : textWidth(item.text, size);
    const left = align === 'center' ? x + (Math.trunc(w / 2) - Math.trunc(width / 2))
      : align === 'right' ? x + w - width : x;
    ctx.font = fontOf(size);
    ctx.fillStyle = css(item.color);
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(item.text, left, y + ascent(size));
  }

  function roundPath(x, y, w, h, r) {
    r = Math.min(r, w / 2, h / 2);
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  const images = new Map();
  function image(file) {
    if (!images.has(file)) {
      const img = new Image();
      img.src = `content/${file}`;
      images.set(file, img);
    }
    return images.get(file);
  }

  // The clip's element sits exactly under the Video item's rectangle, in CSS pixels.
  function placeClip(rect, ratio) {
    const [x, y, w, h] = rect.map((v) => v / ratio);
    clips.style.left = `${x}px`;
    clips.style.top = `${y}px`;
    clips.style.width = `${w}px`;
    clips.style.height = `${h}px`;
  }

  let ratio = window.devicePixelRatio || 1;
  // The last frame drawn, as the engine gave it, and that frame's list: a frame like the one
  // on the canvas leaves the canvas alone, so a still screen costs the page no painting.
  let drawn = null;
  let drawnList = null;

  const screen = {
    fit() {
      ratio = window.devicePixelRatio || 1;
      const rect = canvas.getBoundingClientRect();
      const cssWidth = Math.max(1, Math.round(rect.width));
      const cssHeight = Math.max(1, Math.round(rect.height));
      const pixelWidth = Math.round(cssWidth * ratio);
      const pixelHeight = Math.round(cssHeight * ratio);
      if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
        canvas.width = pixelWidth;
        canvas.height = pixelHeight;
        drawn = null;  // resizing clears the canvas
      }
      return { cssWidth, cssHeight, pixelWidth, pixelHeight };
    },

    drawFrame(json) {
      if (json !== drawn) {
        drawnList = JSON.parse(json);
        // A picture still loading is drawn again with the next frame.
        drawn = this.draw(drawnList) ? json : null;
      } else if (window.tapeplay) {
        window.tapeplay.frameDrawn(drawnList);
      }
    },

    draw(list) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalCompositeOperation = 'source-over';
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);  // the bars around the canvas
      let depth = 0;
      let video = false;
      let whole = true;
      for (const item of list.items) {
        const [x, y, w, h] = item.rect || [0, 0, 0, 0];
        switch (item.kind) {
          case 'fill':
            ctx.fillStyle = css(item.color);
            ctx.fillRect(x, y, w, h);
            break;
          case 'round':
            ctx.fillStyle = css(item.color);
            roundPath(x, y, w, h, item.radius || 0);
            ctx.fill();
            break;
          case 'text':
            drawText(item);
            break;
          case 'image': {
            const img = item.text ? image(item.text) : null;
            if (img && img.complete && img.naturalWidth > 0) ctx.drawImage(img, x, y, w, h);
            else if (img && !img.complete) whole = false;
            break;
          }
          case 'video':
            // A hole in the canvas: the clip's element shows through it.
            ctx.clearRect(x, y, w, h);
            placeClip(item.rect, ratio);
            video = true;
            break;
          case 'clip':
            ctx.save();
            ++depth;
            ctx.beginPath();
            ctx.rect(x, y, w, h);
            ctx.clip();
            break;
          case 'unclip':
            if (depth > 0) {
              ctx.restore();
              --depth;
            }
            break;
          default:
            break;
        }
      }
      while (depth-- > 0) ctx.restore();
      clips.style.visibility = video ? 'visible' : 'hidden';
      if (window.tapeplay) window.tapeplay.frameDrawn(list);
      return whole;
    },

    placeField(editing, x, y, w, h, fontCss, text) {
      if (!editing) {
        if (!field.hidden) {
          field.hidden = true;
          field.blur();
        }
        return;
      }
      Object.assign(field.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`,
                                   height: `${h}px`, fontSize: `${fontCss}px` });
      if (field.hidden) {
        field.hidden = false;
        field.value = text;
      }
    },

    textWidth,
    lineHeight,
  };
  window.tapeplayScreen = screen;
})();
