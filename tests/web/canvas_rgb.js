// The canvas's own pixels as base64 RGB, row by row, or null before the page
// has its canvas: one expression, evaluated by every browser's test.
(() => {
  const canvas = document.getElementById('screen');
  if (!canvas) return null;
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < rgba.length; i += 4) {
    text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
  }
  return btoa(text);
})()
