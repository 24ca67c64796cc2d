# A script that defines another class than the one named.
class Present
end
