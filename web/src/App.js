// Application root: for now the header bar and the empty roster.
import { createElement as h } from "react";
import { Dices } from "lucide-react";

export default function App() {
  return h(
    "div",
    { className: "vaelmoor-app-root min-h-screen flex flex-col" },
    h(
      "header",
      { className: "border-b border-stone-800 bg-stone-900/80 px-6 py-4 shadow-lg shadow-black/30" },
      h(
        "div",
        { className: "mx-auto flex max-w-6xl items-center gap-3" },
        h(Dices, { className: "text-3xl text-amber-500" }),
        h("span", { className: "text-xl font-bold tracking-wide text-amber-100" }, "Vaelmoor Companion"),
      ),
    ),
    h(
      "main",
      { className: "mx-auto flex w-full max-w-6xl flex-1 items-center justify-center px-6 py-16" },
      h(
        "p",
        { className: "rounded-xl border border-stone-800 bg-stone-900 px-8 py-6 text-lg text-stone-400" },
        "No characters found.",
      ),
    ),
  );
}
