// The one root of the page: render hands the description to the runtime.
import { __mount } from "react";

export function createRoot(element) {
  let mounted = false;
  return {
    render(description) {
      mounted = true;
      __mount(element, description);
    },
    unmount() {
      // Detach first so a pending state change cannot fill the element again.
      if (mounted) __mount(null, null);
      mounted = false;
      element.replaceChildren();
    },
  };
}

export default { createRoot };
