// Save picture: the screen as a PNG, each screen pixel the square of
// device pixels it is shown as (the canvas's scale, made whole: a
// fractional one would make the pixels of a picture unequal).
import { page } from './page_state.js';

const screen = document.getElementById('screen');

export function pictureScale() {
  return Math.max(1, Math.round(page.canvasScale || 1));
}

document.getElementById('save-picture').addEventListener('click', () => {
  const k = pictureScale();
  const picture = document.createElement('canvas');
  picture.width = screen.width * k;
  picture.height = screen.height * k;
  const ctx = picture.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(screen, 0, 0, picture.width, picture.height);
  picture.toBlob((blob) => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'logicpad.png';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }, 'image/png');
});
