// The size and time of the save file as this page last read or wrote it. The program answers the
// file's stamp cheaply on every heartbeat; a stamp other than this one means someone else wrote
// the file (another computer through a synced folder, a copied-in file).

let known = null;

const isStampNumber = (value) => Number.isFinite(value) && value >= 0;

/** A stamp `{ size, modified }` out of any record holding those numbers, or null. */
export function stampOf(source) {
  if (source === null || typeof source !== "object") return null;
  const size = Number(source.size);
  const modified = Number(source.modified);
  if (source.size === null || source.modified === null || source.size === "" || source.modified === "") return null;
  return isStampNumber(size) && isStampNumber(modified) ? { size, modified } : null;
}

/** The stamp of the bytes a reply carried, from its `X-Save-Size` and `X-Save-Modified` headers. */
export function stampFromHeaders(getHeader) {
  try {
    return stampOf({ size: getHeader("X-Save-Size") ?? null, modified: getHeader("X-Save-Modified") ?? null });
  } catch {
    return null;
  }
}

/** The stamp last noted; the boot page's, until this page read or wrote the file itself. */
export function knownFileStamp() {
  if (known) return known;
  return stampOf(globalThis.window?.__VAELMOOR_SAVE_STAMP__);
}

/** Notes the stamp of the file as this page just read or wrote it (ignored when not a stamp). */
export function noteFileStamp(source) {
  const stamp = stampOf(source);
  if (stamp) known = stamp;
}

/** Whether the program's stamp says the file is other than the one this page knows. */
export function stampDiffers(stamp) {
  const mine = knownFileStamp();
  if (!stamp) return false;
  if (!mine) return true;
  return mine.size !== stamp.size || mine.modified !== stamp.modified;
}

/** Forgets the noted stamp (tests). */
export function forgetFileStamp() {
  known = null;
}

// How many times this page took in the file as someone else wrote it. A save body built before
// the latest of those is older than what the page holds now: it is never sent (the merge that
// took the file in sends its own result).
let takenIn = 0;

/** Counts one outside change taken in. */
export function noteFileTakenIn() {
  takenIn += 1;
}

export const fileTakenInCount = () => takenIn;
