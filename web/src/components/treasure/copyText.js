// Copying text for the player: the clipboard interface where the page may use it, else the
// document's copy command on a hidden text area. Resolves to true when the text was copied.
export async function copyText(text) {
  const clipboard = globalThis.navigator?.clipboard;
  if (clipboard && typeof clipboard.writeText === "function") {
    try {
      await clipboard.writeText(text);
      return true;
    } catch {
      // Refused (no permission, page not focused): the older way may still work.
    }
  }
  return copyByCommand(text);
}

function copyByCommand(text) {
  const doc = globalThis.document;
  let area = null;
  try {
    area = doc.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.top = "0";
    area.style.left = "0";
    area.style.opacity = "0";
    doc.body.appendChild(area);
    area.select();
    return doc.execCommand("copy") === true;
  } catch {
    return false;
  } finally {
    area?.remove();
  }
}
