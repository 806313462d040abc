// A range slider that commits each step as the player drags it. The runtime keeps the slider's
// node across re-renders, so a drag goes on under the pointer while every step updates the state.
import { createElement as h } from "react";

/** `onCommit` receives the chosen value as a number, once per changed step. Other props pass through. */
export function RangeSlider({ min, max, step = 1, value, onCommit, ...rest }) {
  return h("input", {
    ...rest,
    type: "range",
    min: String(min),
    max: String(max),
    step: String(step),
    value: String(value),
    onChange: (event) => {
      const chosen = Number(event.target.value);
      if (chosen !== Number(value)) onCommit(chosen);
    },
  });
}
