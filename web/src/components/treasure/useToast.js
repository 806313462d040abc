// The treasure section's short messages: each shows for its own full time, so an earlier
// message's timer never clears a later one early.
import { useState } from "react";

export const TOAST_MS = 1800;

/** [message or "", show(message)] */
export function useToast() {
  const [toast, setToast] = useState({ text: "", serial: 0 });
  const [counter] = useState(() => ({ serial: 0 }));
  const show = (text) => {
    const serial = ++counter.serial;
    setToast({ text, serial });
    setTimeout(() => setToast((current) => (current.serial === serial ? { text: "", serial } : current)), TOAST_MS);
  };
  return [toast.text, show];
}
