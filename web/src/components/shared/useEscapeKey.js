// Escape closes what is open: menus, dialogs and modal screens share this one listener form.
import { useEffect, useState } from "react";

/** While `active`, pressing Escape anywhere on the page calls the newest `onEscape`. */
export function useEscapeKey(active, onEscape) {
  // The callback is new on every render; the listener reads it from this holder so it is
  // attached once per opening instead of once per render.
  const [holder] = useState(() => ({ onEscape }));
  holder.onEscape = onEscape;
  useEffect(() => {
    if (!active) return undefined;
    const listener = (event) => {
      if (event.key === "Escape" && typeof holder.onEscape === "function") holder.onEscape();
    };
    globalThis.document.addEventListener("keydown", listener);
    return () => globalThis.document.removeEventListener("keydown", listener);
  }, [active]);
}
