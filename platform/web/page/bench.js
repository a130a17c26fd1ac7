// The frame-time page: the address's options become the renderer's command
// line (?steps=10000&two-colour gives --steps 10000 --two-colour), its output
// goes into the page.
"use strict";

const benchArguments = (() => {
  const args = [];
  const given = new URLSearchParams(location.search);
  for (const [name, value] of given) {
    if (!/^[a-z0-9][a-z0-9-]*$/.test(name)) continue;
    args.push("--" + name);
    if (value !== "") args.push(value);
  }
  const has = (name) => given.has(name);
  if (!has("repeat")) args.push("--repeat", "200");
  if (!has("size")) args.push("--size", "1280x800");
  if (!has("screen")) args.push("--screen", "1920x1080");
  return args;
})();

document.getElementById("options").textContent = benchArguments.join(" ");

function benchOutput(text) {
  document.getElementById("output").textContent += text + "\n";
}

var Module = {
  arguments: benchArguments,
  print: benchOutput,
  printErr: benchOutput,
  postRun: [() => { document.body.dataset.done = "1"; }],
  onAbort: (what) => { benchOutput("aborted: " + what); document.body.dataset.done = "1"; },
};
